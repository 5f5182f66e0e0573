'use strict';
// A scripted stand-in for the account endpoints of the REST API, for the
// login screen's tests: rest_peer.js (see there for the commands) with the
// answers the real API gives when all goes well. Port from argv, default
// 3000, the API's fixed port.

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

module.exports = { defaultAnswer };
if (require.main === module) require('./rest_peer').run({ defaultAnswer });
