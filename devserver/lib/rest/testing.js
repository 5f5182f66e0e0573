'use strict';
// Helpers for the backend's own tests: start everything in-process on free
// ports and call the REST API.
const { start } = require('../../index');

async function startBackend(options = {}) {
  const logs = [];
  const handle = await start({
    restPort: 0,
    matchPort: 0,
    tournamentPort: 0,
    games: false,
    quiet: true,
    log: (line) => logs.push(line),
    ...options,
  });
  const base = `${handle.scheme}://127.0.0.1:${handle.restPort}`;
  async function api(method, path, { token, body, headers = {}, raw } = {}) {
    const h = { ...headers };
    if (token !== undefined) h.token = token;
    let payload;
    if (raw !== undefined) payload = raw;
    else if (body !== undefined) {
      h['Content-Type'] = 'application/json';
      payload = JSON.stringify(body);
    }
    const res = await fetch(base + path, { method, headers: h, body: payload });
    const text = await res.text();
    let json = null;
    try {
      json = JSON.parse(text);
    } catch {
      // not JSON: left to the caller
    }
    return { status: res.status, json, text, headers: res.headers };
  }
  return { ...handle, base, api, logs };
}

// A multipart/form-data body: fields is [name, value] or [name, Buffer, filename, type].
function multipart(parts) {
  const boundary = `----ludo${Date.now().toString(16)}`;
  const chunks = [];
  for (const [name, value, filename, type] of parts) {
    let head = `--${boundary}\r\nContent-Disposition: form-data; name="${name}"`;
    if (filename !== undefined) head += `; filename="${filename}"\r\nContent-Type: ${type || 'application/octet-stream'}`;
    chunks.push(Buffer.from(`${head}\r\n\r\n`), Buffer.isBuffer(value) ? value : Buffer.from(String(value)), Buffer.from('\r\n'));
  }
  chunks.push(Buffer.from(`--${boundary}--\r\n`));
  return { body: Buffer.concat(chunks), contentType: `multipart/form-data; boundary=${boundary}` };
}

// Signs up a fresh user through the OTP flow and returns { user, token }.
async function signUp(b, mobile, password = 'secret-pass-1') {
  const mac = 'test-device';
  const s = await b.api('POST', '/api/signup', { body: { mobile, macAddress: mac, password } });
  if (s.status !== 200) throw new Error(`signup failed: ${s.text}`);
  const v = await b.api('POST', '/api/verify-signup', { body: { mobile, macAddress: mac, password, otp: b.config.otp } });
  if (v.status !== 200) throw new Error(`verify-signup failed: ${v.text}`);
  return v.json.data;
}

module.exports = { startBackend, multipart, signUp };
