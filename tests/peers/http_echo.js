'use strict';
// A small HTTP(S) peer for the transport and REST client tests. Listens on a
// free port of 127.0.0.1 and prints the port on stdout. Exits when its stdin
// closes (the test process ended) or after two minutes.
//
//   node http_echo.js [--cert FILE --key FILE]
//
// Routes:
//   /echo...        200, JSON: method, url, rawHeaders, contentLength, body
//   /status/N       status N with a JSON envelope {"code": N, "errorMessage": ...}
//   /png            a 2x2 PNG (red, blue columns)
//   /notpng         200 with bytes that are no picture
//   /form           parses multipart/form-data, answers the parts as JSON
//   /slow           never answers; /stats tells how many such requests were dropped
//   /redirect-png   302 to /png
//   /redirect?status=N&to=URL   status N with Location URL; every /echo request is counted in /stats
//   /redirect-loop  302 to itself
//   /api/login      a login answer carrying a token
//   /deep/N         200 with an array nested N levels deep
//   /hugepng        a few hundred bytes of PNG whose header states 9000 x 9000
//   /bytes/N        N bytes that start like a PNG
//   anything else   404
const http = require('node:http');
const https = require('node:https');
const fs = require('node:fs');

const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGP4z8AAQv8ZYAwAQ84H+VjtZqAAAAAASUVORK5CYII=',
  'base64');

const args = process.argv.slice(2);
const opt = (name) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : undefined; };

const stats = { slowSeen: 0, slowDropped: 0, echoSeen: 0 };

function sendJson(res, status, value) {
  const body = Buffer.from(JSON.stringify(value));
  res.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': body.length });
  res.end(body);
}

function parseMultipart(buf, contentType) {
  const m = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(contentType || '');
  if (!m) return null;
  const delim = Buffer.from('--' + (m[1] || m[2]));
  const parts = [];
  let pos = buf.indexOf(delim);
  while (pos !== -1) {
    let start = pos + delim.length;
    if (buf.slice(start, start + 2).toString() === '--') break;
    start += 2;  // CRLF after the delimiter
    const next = buf.indexOf(delim, start);
    if (next === -1) return null;
    const part = buf.slice(start, next - 2);  // CRLF before the next delimiter
    const headEnd = part.indexOf('\r\n\r\n');
    if (headEnd === -1) return null;
    const headers = {};
    for (const line of part.slice(0, headEnd).toString('utf8').split('\r\n')) {
      const c = line.indexOf(':');
      if (c > 0) headers[line.slice(0, c).trim().toLowerCase()] = line.slice(c + 1).trim();
    }
    const disp = headers['content-disposition'] || '';
    const name = /\bname="([^"]*)"/.exec(disp);
    const filename = /\bfilename="([^"]*)"/.exec(disp);
    const data = part.slice(headEnd + 4);
    parts.push({
      name: name ? name[1] : null,
      filename: filename ? filename[1] : null,
      contentType: headers['content-type'] || null,
      text: data.toString('utf8'),
      base64: data.toString('base64'),
    });
    pos = next;
  }
  return parts;
}

function handle(req, res, body) {
  const path = req.url.split('?')[0];
  if (path.startsWith('/echo')) {
    stats.echoSeen++;
    return sendJson(res, 200, {
      method: req.method,
      url: req.url,
      rawHeaders: req.rawHeaders,
      contentLength: req.headers['content-length'] ?? null,
      transferEncoding: req.headers['transfer-encoding'] ?? null,
      body: body.toString('utf8'),
    });
  }
  const st = /^\/status\/(\d{3})$/.exec(path);
  if (st) {
    const n = Number(st[1]);
    return sendJson(res, n, { code: n, errorMessage: 'status ' + n });
  }
  if (path === '/png') {
    res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': PNG.length });
    return res.end(PNG);
  }
  if (path === '/redirect-png') {
    res.writeHead(302, { Location: '/png', 'Content-Length': 0 });
    return res.end();
  }
  if (path === '/redirect') {
    const q = new URL(req.url, 'http://x').searchParams;
    res.writeHead(Number(q.get('status')), { Location: q.get('to'), 'Content-Length': 0 });
    return res.end();
  }
  if (path === '/redirect-loop') {
    res.writeHead(302, { Location: '/redirect-loop', 'Content-Length': 0 });
    return res.end();
  }
  if (path === '/notpng') {
    res.writeHead(200, { 'Content-Type': 'image/png' });
    return res.end('this is certainly not a picture');
  }
  if (path === '/form') {
    const parts = parseMultipart(body, req.headers['content-type']);
    if (!parts) return sendJson(res, 400, { code: 400, errorMessage: 'not a multipart form' });
    return sendJson(res, 200, { code: 200, rawHeaders: req.rawHeaders, parts });
  }
  if (path === '/slow') {
    stats.slowSeen++;
    res.on('close', () => { if (!res.writableEnded) stats.slowDropped++; });
    return;  // never answered
  }
  if (path === '/stats') return sendJson(res, 200, stats);
  if (path === '/hugepng') {
    const head = Buffer.from(PNG);
    head.writeUInt32BE(9000, 16);
    head.writeUInt32BE(9000, 20);
    res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': head.length });
    return res.end(head);
  }
  if (path.startsWith('/bytes/')) {
    const body = Buffer.alloc(Number(path.slice(7)));
    PNG.copy(body, 0, 0, 8);
    res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': body.length });
    return res.end(body);
  }
  if (path.startsWith('/deep/')) {
    const n = Number(path.slice(6));
    res.writeHead(200, { 'Content-Type': 'application/json' });
    return res.end('['.repeat(n) + ']'.repeat(n));
  }
  if (path === '/api/login') return sendJson(res, 200, { code: 200, data: { token: 'tok-ISSUED-9', userId: 'u1' } });
  sendJson(res, 404, { code: 404, errorMessage: 'no route ' + path });
}

function onRequest(req, res) {
  const chunks = [];
  req.on('data', (c) => chunks.push(c));
  req.on('end', () => handle(req, res, Buffer.concat(chunks)));
}

const cert = opt('--cert');
const server = cert
  ? https.createServer({ cert: fs.readFileSync(cert), key: fs.readFileSync(opt('--key')) }, onRequest)
  : http.createServer(onRequest);
server.listen(0, '127.0.0.1', () => {
  process.stdout.write(server.address().port + '\n');
});

process.stdin.on('end', () => process.exit(0));
process.stdin.on('error', () => process.exit(0));
process.stdin.resume();
setTimeout(() => process.exit(0), 120000).unref();
