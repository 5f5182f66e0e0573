'use strict';
// A scripted stand-in for REST endpoints, shared by the screens' peers. It listens on `host`
// and `port`, prints the port on stdout, records every request, and answers with the peer's
// default answer unless the test scripted something else. The test talks to it over stdin,
// one JSON command a line, and gets one line back:
//
//   {"op":"answer","method":"POST","path":"/api/login","status":401,"body":"{...}"}   -> ok
//        also "drop":true (close the connection without an answer), "delayMs":N
//   {"op":"requests"}  -> [{"method","path","headers":{...},"size","body","bodyBase64"}...]
//   {"op":"reset"}     -> ok  (forgets scripts and records)
//
// A default answer is {status, body} or {status, raw: Buffer, type}. A body over 4 MB is
// recorded by its size only.
const http = require('node:http');
const readline = require('node:readline');

function serve({ host, port, defaultAnswer }) {
  let scripts = [];
  let records = [];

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
      const body = Buffer.concat(chunks);
      const big = body.length > 4 * 1024 * 1024;
      records.push({
        method: req.method,
        path: req.url,
        headers: req.headers,
        size: body.length,
        body: big ? '' : body.toString('utf8'),
        bodyBase64: big ? '' : body.toString('base64'),
      });
      const s = scripted(req.method, req.url);
      const answer = s || defaultAnswer(req.method, req.url, body.toString('utf8'));
      const send = () => {
        if (answer.drop) {
          req.socket.destroy();
          return;
        }
        // No connection is reused, so a dropped one is never retried by the client.
        res.writeHead(answer.status || 200, {
          'Content-Type': answer.type || 'application/json',
          Connection: 'close',
        });
        res.end(answer.raw || answer.body || '');
      };
      if (s && s.delayMs) setTimeout(send, s.delayMs);
      else send();
    });
  });

  server.on('error', (e) => {
    process.stdout.write(`0 ${e.code || e.message}\n`);
    process.exit(1);
  });

  server.listen(port, host, () => {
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
}

module.exports = { serve };
