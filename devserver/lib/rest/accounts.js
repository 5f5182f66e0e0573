'use strict';
const express = require('express');
const { ApiError, ok, route, bodyOf, text, required, mobileOf } = require('./http');
const { hashPassword, verifyPassword } = require('./passwords');
const { publicUser } = require('./views');

const OTP_WINDOW_MS = 10 * 60 * 1000;
const MAX_LOGIN_FAILURES = 5;
const LOCK_MS = 60 * 1000;

function passwordOf(body, name) {
  const v = body[name];
  if (typeof v !== 'string' || v.length === 0) throw new ApiError(400, 'Please enter password');
  if (v.length < 8) throw new ApiError(400, 'Password must be at least 8 characters');
  if (v.length > 128) throw new ApiError(400, 'Password is too long');
  return v;
}

function otpOf(body, config) {
  const otp = required(body, 'otp', 'Please enter the OTP', { max: 16 });
  if (otp !== config.otp) throw new ApiError(400, 'Invalid OTP');
  return otp;
}

function fresh(at) {
  return at && Date.now() - Date.parse(at) < OTP_WINDOW_MS;
}

// Sign-up with OTP, login and forgot password. None of these need a token.
function accountRoutes({ state, config }) {
  const r = express.Router();
  const failures = new Map(); // mobile -> { count, lockedUntil }

  r.get('/user/exist/:mobile', route((req, res) => {
    const mobile = mobileOf(req.params.mobile);
    if (state.userByMobile(mobile)) throw new ApiError(409, 'This mobile number is already registered, please login');
    ok(res, { exists: false, message: 'Mobile number is available' });
  }));

  r.post('/signup', route(async (req, res) => {
    const body = bodyOf(req);
    const mobile = mobileOf(body.mobile);
    const password = passwordOf(body, 'password');
    text(body, 'macAddress', { max: 128 });
    if (state.userByMobile(mobile)) throw new ApiError(409, 'This mobile number is already registered, please login');
    state.data.pendingSignups[mobile] = { passwordHash: await hashPassword(password), at: new Date().toISOString() };
    state.save();
    ok(res, { message: 'OTP sent to your mobile number', mobile });
  }));

  r.get('/resendOtp/:mobile', route((req, res) => {
    const mobile = mobileOf(req.params.mobile);
    const pending = state.data.pendingSignups[mobile];
    if (!pending) throw new ApiError(404, 'No sign-up is waiting for this mobile number');
    pending.at = new Date().toISOString();
    state.save();
    ok(res, { message: 'OTP sent successfully', mobile });
  }));

  r.post('/verify-signup', route(async (req, res) => {
    const body = bodyOf(req);
    const mobile = mobileOf(body.mobile);
    const device = text(body, 'macAddress', { max: 128 });
    const pending = state.data.pendingSignups[mobile];
    if (!pending || !fresh(pending.at)) throw new ApiError(400, 'OTP expired, please sign up again');
    otpOf(body, config);
    if (!(await verifyPassword(String(body.password ?? ''), pending.passwordHash))) {
      throw new ApiError(400, 'Password does not match the one given at sign-up');
    }
    // The number may have been taken while this OTP was outstanding.
    if (state.userByMobile(mobile)) throw new ApiError(409, 'This mobile number is already registered, please login');
    delete state.data.pendingSignups[mobile];
    const user = state.createUser({ mobile, passwordHash: pending.passwordHash });
    state.refreshAvatar(user);
    const token = state.issueToken(user.id, device);
    state.save();
    ok(res, { user: publicUser(user), token });
  }));

  r.post('/login', route(async (req, res) => {
    const body = bodyOf(req);
    const mobile = mobileOf(body.mobile);
    const device = text(body, 'macAddress', { max: 128 });
    const password = body.password;
    if (typeof password !== 'string' || !password) throw new ApiError(400, 'Please enter password');
    const f = failures.get(mobile);
    if (f && f.lockedUntil > Date.now()) {
      throw new ApiError(429, 'Too many failed attempts, please try again in a minute');
    }
    const user = state.userByMobile(mobile);
    const good = user && password.length <= 128 && (await verifyPassword(password, state.data.credentials[user.id]));
    if (!good) {
      // Counting starts again once a lock has run out.
      const count = f && !f.lockedUntil ? f.count + 1 : 1;
      failures.set(mobile, { count, lockedUntil: count >= MAX_LOGIN_FAILURES ? Date.now() + LOCK_MS : 0 });
      throw new ApiError(401, 'Invalid mobile number or password');
    }
    failures.delete(mobile);
    const token = state.issueToken(user.id, device);
    state.save();
    ok(res, { user: publicUser(user), token });
  }));

  r.get('/send-otp/:mobile', route((req, res) => {
    const mobile = mobileOf(req.params.mobile);
    if (!state.userByMobile(mobile)) throw new ApiError(404, 'This mobile number is not registered');
    state.data.passwordResets[mobile] = { requestedAt: new Date().toISOString(), verifiedAt: null };
    state.save();
    ok(res, { message: 'OTP sent to your mobile number', mobile });
  }));

  r.post('/verify-otp', route((req, res) => {
    const body = bodyOf(req);
    const mobile = mobileOf(body.mobile);
    text(body, 'macAddress', { max: 128 });
    const reset = state.data.passwordResets[mobile];
    if (!reset || !fresh(reset.requestedAt)) throw new ApiError(400, 'OTP expired, please request a new one');
    otpOf(body, config);
    reset.verifiedAt = new Date().toISOString();
    state.save();
    ok(res, { message: 'OTP verified successfully', mobile });
  }));

  r.put('/forgot-password', route(async (req, res) => {
    const body = bodyOf(req);
    const mobile = mobileOf(body.mobile);
    const password = passwordOf(body, 'newPassword');
    const user = state.userByMobile(mobile);
    const reset = state.data.passwordResets[mobile];
    // Only a number whose OTP was just verified may set a new password.
    if (!user || !reset || !fresh(reset.verifiedAt)) {
      throw new ApiError(403, 'Please verify the OTP sent to your mobile number first');
    }
    state.data.credentials[user.id] = await hashPassword(password);
    delete state.data.passwordResets[mobile];
    state.revokeUserTokens(user.id);
    failures.delete(mobile);
    state.save();
    ok(res, { message: 'Password changed successfully' });
  }));

  return r;
}

module.exports = { accountRoutes };
