'use strict';
// A scripted stand-in for the account endpoints of the REST API, for the
// login screen's tests. It listens on 127.0.0.1 (port from argv, default
// 3000, the API's fixed port), prints the port on stdout, records every
// request and answers with a default success unless the test scripted
// something else. The test talks to it over stdin, one JSON command a line,
// and gets one line back:
//
//   {"op":"answer","method":"POST","path":"/api/login","status":401,"body":"{...}"}   -> ok
//        also "drop":true (close the connection without an answer), "delayMs":N
//   {"op":"requests"}  -> [{"method","path","headers":{...},"body"}...]
//   {"op":"reset"}     -> ok  (forgets scripts and records)
const http = require('node:http');
const readline = require('node:readline');

const port = Number(process.argv[2] || 3000);
let scripts = [];
let records = [];

function user(mobile) {
  return { id: 7, mobile, name: 'Test Player', username: null, email: null };
}

// What the real API answers when all goes well.
function defaultAnswer(method, path, body) {
  let parsed = {};
  try { parsed = JSON.parse(body || '{}'); } catch (e) { parsed = {}; }
  const okData = (data) => ({ status: 200, body: JSON.stringify({ code: 200, data }) });
  if (method === 'GET' && path.startsWith('/api/user/exist/')) return okData({ exists: false });
  if (method === 'POST' && path === '/api/signup') return okData({ message: 'OTP sent' });
  if (method === 'POST' && (path === '/api/verify-signup' || path === '/api/login')) {
    return okData({ user: user(parsed.mobile), token: 'tok-7' });
  }
  if (method === 'GET' && (path.startsWith('/api/resendOtp/') || path.startsWith('/api/send-otp/'))) {
    return okData({ message: 'OTP sent' });
  }
  if (method === 'POST' && path === '/api/verify-otp') return okData({ message: 'OTP verified' });
  if (method === 'PUT' && path === '/api/forgot-password') return okData({ message: 'Password changed' });
  return { status: 404, body: JSON.stringify({ code: 404, errorMessage: 'Not found' }) };
}

function scripted(method, path) {
  let best = null;
  for (const s of scripts) {
    if (s.method === method && path.startsWith(s.path) && (!best || s.path.length > best.path.length)) best = s;
  }
  return best;
}

const server = http.createServer((req, res) => {
  const chunks = [];
  req.on('data', (c) => chunks.push(c));
  req.on('end', () => {
    const body = Buffer.concat(chunks).toString('utf8');
    records.push({ method: req.method, path: req.url, headers: req.headers, body });
    const s = scripted(req.method, req.url);
    const answer = s || defaultAnswer(req.method, req.url, body);
    const send = () => {
      if (answer.drop) {
        req.socket.destroy();
        return;
      }
      // No connection is reused, so a dropped one is never retried by the client.
      res.writeHead(answer.status || 200, { 'Content-Type': 'application/json', Connection: 'close' });
      res.end(answer.body || '');
    };
    if (s && s.delayMs) setTimeout(send, s.delayMs);
    else send();
  });
});

server.on('error', (e) => {
  process.stdout.write(`0 ${e.code || e.message}\n`);
  process.exit(1);
});

server.listen(port, '127.0.0.1', () => {
  process.stdout.write(`${server.address().port}\n`);
});

const rl = readline.createInterface({ input: process.stdin });
rl.on('line', (line) => {
  let cmd;
  try { cmd = JSON.parse(line); } catch (e) {
    process.stdout.write('err not json\n');
    return;
  }
  if (cmd.op === 'answer') {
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
rl.on('close', () => server.close(() => process.exit(0)));
