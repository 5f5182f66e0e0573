'use strict';
// A scripted stand-in for REST endpoints, for screen tests. It listens on a
// loopback address (argv[3], default 127.0.0.1) on one or more ports (argv[2],
// comma-separated, default 3000), prints the ports joined by "," once all
// listen (or "0 <error code>" and exits), records every request and answers
// with `defaultAnswer` unless the test scripted something else (the longest
// matching path wins, the latest among equals). The test
// talks to it over stdin, one JSON command a line, and gets one line back:
//
//   {"op":"answer","method":"POST","path":"/api/login","status":401,"body":"{...}"}   -> ok
//        also "drop":true (close the connection without an answer), "delayMs":N, and
//        "parts":[[text, count], ...] for a body of each text repeated count times, in order,
//        "mangle":true for the default answer with every value under "data" of another kind,
//        "headers":{...} sent with the answer
//   {"op":"requests"}  -> [{"method","path","port","headers":{...},"size","body","bodyBase64"}...]
//        (a body over 4 MB is recorded by its size only)
//   {"op":"reset"}     -> ok  (forgets scripts and records)
//
// Run it directly for a peer that answers 404 to anything not scripted, or
// require it and call run({ defaultAnswer }) with answers of your own: {status,
// body} or, for a picture or other bytes, {status, raw: Buffer, type}.
const http = require('node:http');
const readline = require('node:readline');

// The default answer with every value under "data" of another kind: a text becomes a list, a
// number an object, a flag a text, null a number, a list of values one of the same values
// changed again; objects keep their members.
function wrongKind(v) {
  if (Array.isArray(v)) return v.length ? v.map(wrongKind) : 'none';
  if (v === null) return 0;
  switch (typeof v) {
    case 'string': return [v];
    case 'number': return { value: v };
    case 'boolean': return String(v);
    case 'object': return Object.fromEntries(Object.entries(v).map(([k, x]) => [k, wrongKind(x)]));
    default: return v;
  }
}
function mangled(answer) {
  let parsed;
  try { parsed = JSON.parse(answer.body); } catch (e) { return answer; }
  if (parsed && typeof parsed === 'object' && 'data' in parsed) parsed.data = wrongKind(parsed.data);
  return { ...answer, body: JSON.stringify(parsed) };
}

const notFound = () => ({ status: 404, body: JSON.stringify({ code: 404, errorMessage: 'Not found' }) });

function run({ defaultAnswer = notFound } = {}) {
  const ports = String(process.argv[2] || '3000').split(',').map(Number);
  const host = process.argv[3] || '127.0.0.1';
  let scripts = [];
  let records = [];

  function scripted(method, path) {
    let best = null;
    for (const s of scripts) {
      if (s.method === method && path.startsWith(s.path) && (!best || s.path.length >= best.path.length)) best = s;
    }
    return best;
  }

  const handler = (port) => (req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const bytes = Buffer.concat(chunks);
      const body = bytes.toString('utf8');
      const big = bytes.length > 4 * 1024 * 1024;
      records.push({
        method: req.method,
        path: req.url,
        port,
        headers: req.headers,
        size: bytes.length,
        body: big ? '' : body,
        bodyBase64: big ? '' : bytes.toString('base64'),
      });
      const s = scripted(req.method, req.url);
      let answer = s || defaultAnswer(req.method, req.url, body);
      if (s && s.mangle) answer = mangled(defaultAnswer(req.method, req.url, body));
      const send = () => {
        if (answer.drop) {
          req.socket.destroy();
          return;
        }
        // No connection is reused, so a dropped one is never retried by the client.
        res.writeHead(answer.status || 200, {
          'Content-Type': answer.type || 'application/json',
          Connection: 'close',
          ...(answer.headers || {}),
        });
        res.end(answer.raw || answer.body || '');
      };
      if (s && s.delayMs) setTimeout(send, s.delayMs);
      else send();
    });
  };

  const servers = [];
  let listening = 0;
  for (const port of ports) {
    const server = http.createServer(handler(port));
    server.on('error', (e) => {
      process.stdout.write(`0 ${e.code || e.message}\n`);
      process.exit(1);
    });
    server.listen(port, host, () => {
      if (++listening === ports.length) process.stdout.write(`${servers.map((s) => s.address().port).join(',')}\n`);
    });
    servers.push(server);
  }

  const rl = readline.createInterface({ input: process.stdin });
  rl.on('line', (line) => {
    let cmd;
    try { cmd = JSON.parse(line); } catch (e) {
      process.stdout.write('err not json\n');
      return;
    }
    if (cmd.op === 'answer') {
      if (Array.isArray(cmd.parts)) cmd.body = cmd.parts.map(([text, count]) => String(text).repeat(count)).join('');
      scripts.push(cmd);
      process.stdout.write('ok\n');
    } else if (cmd.op === 'requests') {
      process.stdout.write(JSON.stringify(records) + '\n');
    } else if (cmd.op === 'reset') {
      scripts = [];
      records = [];
      process.stdout.write('ok\n');
    } else {
      process.stdout.write('err unknown op\n');
    }
  });
  // The test holds our stdin; when it goes away, so do we.
  rl.on('close', () => process.exit(0));
}

module.exports = { run };
if (require.main === module) run();
