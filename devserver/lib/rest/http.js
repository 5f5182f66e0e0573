'use strict';
// The answer envelope, refusals, the token check and input checks shared by
// every route.

class ApiError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

function ok(res, data) {
  const body = { code: 200 };
  if (data !== undefined) body.data = data;
  res.status(200).json(body);
}

// A success with no payload ("code" 200, no "data"): the app reads it as
// "nothing on file yet".
function okEmpty(res, message) {
  res.status(200).json({ code: 200, message });
}

function fail(res, status, message) {
  // One endpoint's callers read the reason one level deeper.
  const errorMessage = res.locals.nestedError ? { message } : message;
  res.status(status).json({ code: status, errorMessage });
}

// Wraps an async route so that a thrown ApiError becomes its refusal and any
// other error a logged 500.
function route(fn) {
  return (req, res, next) => {
    Promise.resolve()
      .then(() => fn(req, res, next))
      .catch(next);
  };
}

function tokenOf(req) {
  const token = req.get('token');
  if (token) return token.trim();
  const auth = req.get('authorization');
  if (auth) return auth.replace(/^Bearer\s+/i, '').trim();
  return '';
}

function requireUser(state) {
  return (req, res, next) => {
    const token = tokenOf(req);
    if (!token) return fail(res, 401, 'Please login to continue');
    const user = state.userByToken(token);
    if (!user) return fail(res, 401, 'Your session has expired, please login again');
    state.reviewKyc(user);
    req.user = user;
    req.token = token;
    return next();
  };
}

function bodyOf(req) {
  const b = req.body;
  if (b === undefined || b === null) return {};
  if (typeof b !== 'object' || Array.isArray(b) || Buffer.isBuffer(b)) {
    throw new ApiError(400, 'The request body must be a JSON object');
  }
  return b;
}

// A text member of a body or query: numbers are taken as their text, other
// kinds are refused. Returns '' when absent.
function text(source, name, { max = 256, label = name } = {}) {
  const v = source[name];
  if (v === undefined || v === null) return '';
  if (typeof v === 'number' && Number.isFinite(v)) return String(v);
  if (typeof v !== 'string') throw new ApiError(400, `${label} must be text`);
  const s = v.trim();
  if (s.length > max) throw new ApiError(400, `${label} is too long`);
  // eslint-disable-next-line no-control-regex
  if (/[\u0000-\u001f\u007f]/.test(s)) throw new ApiError(400, `${label} contains invalid characters`);
  return s;
}

function required(source, name, message, opts) {
  const s = text(source, name, opts);
  if (!s) throw new ApiError(400, message);
  return s;
}

const MOBILE = /^\d{10}$/;
const EMAIL = /^[^\s@]{1,64}@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+$/;

function mobileOf(value) {
  const s = typeof value === 'string' ? value.trim() : '';
  if (!MOBILE.test(s)) throw new ApiError(400, 'Please enter a valid 10 digit mobile number');
  return s;
}

function emailOf(value) {
  const s = typeof value === 'string' ? value.trim() : '';
  if (s.length > 254 || !EMAIL.test(s)) throw new ApiError(400, 'Please enter a valid email address');
  return s.toLowerCase();
}

module.exports = { ApiError, ok, okEmpty, fail, route, requireUser, tokenOf, bodyOf, text, required, mobileOf, emailOf };
