'use strict';
const crypto = require('node:crypto');
const express = require('express');
const { ApiError, ok, okEmpty, route, bodyOf, text, required, emailOf } = require('./http');
const { publicUser, profileView, maskDigits } = require('./views');
const { multipartBody } = require('./multipart');
const { imageKind } = require('./png');
const { toPaise, toRupees } = require('./money');
const { gameStats, leaderboard } = require('./games');

const USERNAME = /^[A-Za-z0-9_.]{3,20}$/;
const NAME = /^[\p{L}\p{M}\p{N} .'_-]{1,40}$/u;
const PAN = /^[A-Z]{5}[0-9]{4}[A-Z]$/;
const AADHAAR = /^[2-9][0-9]{11}$/;
const IFSC = /^[A-Z]{4}0[A-Z0-9]{6}$/;
const ACCOUNT_NO = /^[0-9]{9,18}$/;
const HOLDER = /^[A-Z][A-Z .]{1,59}$/;

const KYC_DOCS = [
  ['pan_doc', 'panDoc', 'PAN card'],
  ['adhar_front_doc', 'adharFrontDoc', 'Aadhaar front'],
  ['adhar_back_doc', 'adharBackDoc', 'Aadhaar back'],
];

function ownId(req, id) {
  if (String(id).trim() !== String(req.user.id)) throw new ApiError(403, 'You can only do this for your own account');
}

function storeImage(state, file, what, maxBytes) {
  if (!file || file.data.length === 0) throw new ApiError(400, `Please upload the ${what} photo`);
  if (file.data.length > maxBytes) throw new ApiError(413, `The ${what} photo is too large`);
  const kind = imageKind(file.data);
  if (!kind) throw new ApiError(400, `The ${what} photo must be a PNG or JPEG picture`);
  return state.putFile(file.data, kind);
}

// Everything under /api/user that needs a signed-in user (the token check
// runs before this router).
function userRoutes({ state, config }) {
  const r = express.Router();
  const maxBytes = config.maxUploadBytes;

  r.get('/profile', (req, res) => ok(res, { userData: profileView(req.user) }));

  r.get('/logout', (req, res) => {
    state.revokeToken(req.token);
    state.save();
    ok(res, { message: 'Logged out successfully' });
  });

  // ---- e-mail verification ----

  r.get('/send-otp/:email', route((req, res) => {
    const email = emailOf(req.params.email);
    const other = state.data.users.find((u) => u.email === email && u.id !== req.user.id);
    if (other) throw new ApiError(409, 'This email is already used by another account');
    state.data.emailOtps[req.user.id] = { email, sentAt: new Date().toISOString(), verified: false };
    state.save();
    ok(res, { message: `OTP sent to ${email}` });
  }));

  r.post('/verify-otp', route((req, res) => {
    const body = bodyOf(req);
    const email = emailOf(body.email);
    const pending = state.data.emailOtps[req.user.id];
    if (!pending || pending.email !== email || Date.now() - Date.parse(pending.sentAt) > 10 * 60 * 1000) {
      throw new ApiError(400, 'OTP expired, please request a new one');
    }
    if (required(body, 'otp', 'Please enter the OTP', { max: 16 }) !== config.otp) throw new ApiError(400, 'Invalid OTP');
    pending.verified = true;
    if (req.user.email === email) req.user.isEmailVerified = true;
    state.save();
    ok(res, { message: 'Email verified successfully' });
  }));

  // ---- statistics and boards ----

  r.get('/game/info/:id', route((req, res) => {
    const user = state.userById(req.params.id);
    if (!user) throw new ApiError(404, 'User not found');
    ok(res, gameStats(state, user.id));
  }));

  r.get('/leaderboard', route((req, res) => {
    const type = text(req.query, 'type', { max: 16 }) || 'daily';
    ok(res, leaderboard(state, type));
  }));

  r.get('/get-chat-template', (req, res) => ok(res, state.data.chatTemplates));

  // ---- profile picture ----

  r.post('/profile-picture', multipartBody(maxBytes + 64 * 1024), route((req, res) => {
    const file = storeImage(state, req.form.files.image, 'profile', maxBytes);
    const key = crypto.randomBytes(12).toString('hex');
    state.data.uploads[key] = { userId: req.user.id, file, kind: 'profile', at: new Date().toISOString() };
    state.save();
    ok(res, { key });
  }));

  r.get('/profile-picture', route((req, res) => {
    const key = text(req.query, 'key', { max: 64 });
    const upload = key ? state.data.uploads[key] : null;
    if (!upload || upload.userId !== req.user.id) throw new ApiError(404, 'Picture not found');
    ok(res, { key, url: state.fileUrl(upload.file) });
  }));

  // ---- KYC ----

  r.get('/get-kyc-details', (req, res) => {
    const kyc = state.data.kyc[req.user.id];
    if (!kyc) return okEmpty(res, 'No KYC details found');
    return ok(res, {
      panNumber: kyc.panNumber,
      // Aadhaar numbers are shown masked, as the rules for holding them require.
      adharNumber: maskDigits(kyc.adharNumber),
      panDoc: kyc.panDoc ? state.fileUrl(kyc.panDoc) : null,
      adharFrontDoc: kyc.adharFrontDoc ? state.fileUrl(kyc.adharFrontDoc) : null,
      adharBackDoc: kyc.adharBackDoc ? state.fileUrl(kyc.adharBackDoc) : null,
      status: kyc.status,
      uploadedAt: kyc.uploadedAt,
    });
  });

  r.post('/user-kyc', multipartBody(3 * maxBytes + 64 * 1024), route((req, res) => {
    if (state.data.kyc[req.user.id]) throw new ApiError(409, 'KYC already uploaded');
    const { fields, files } = req.form;
    const pan = String(fields.pan_number || '').trim().toUpperCase();
    const aadhaar = String(fields.adhar_number || '').replace(/[\s-]/g, '');
    if (!pan) throw new ApiError(400, 'Please enter pan number');
    if (!PAN.test(pan)) throw new ApiError(400, 'Please enter a valid PAN number (for example ABCDE1234F)');
    if (!aadhaar) throw new ApiError(400, 'Please enter aadhaar number');
    if (!AADHAAR.test(aadhaar)) throw new ApiError(400, 'Please enter a valid 12 digit Aadhaar number');
    for (const [part, , what] of KYC_DOCS) {
      const f = files[part];
      if (!f || f.data.length === 0) throw new ApiError(400, `Please upload the ${what} photo`);
      if (f.data.length > maxBytes) throw new ApiError(413, `The ${what} photo is too large`);
      if (!imageKind(f.data)) throw new ApiError(400, `The ${what} photo must be a PNG or JPEG picture`);
    }
    const record = { panNumber: pan, adharNumber: aadhaar, status: 'Pending', uploadedAt: new Date().toISOString() };
    for (const [part, member, what] of KYC_DOCS) record[member] = storeImage(state, files[part], what, maxBytes);
    state.data.kyc[req.user.id] = record;
    // Under review until state.reviewKyc approves it.
    req.user.kyc = 'Pending';
    state.save();
    ok(res, 'KYC documents uploaded successfully');
  }));

  // ---- bank account ----

  r.get('/get-bank-account', (req, res) => {
    const bank = state.data.bankAccounts[req.user.id];
    if (!bank) return okEmpty(res, 'No bank account on file');
    const { accountHolderName, bankName, bankAddress, ifscCode, bankAccountNo } = bank;
    return ok(res, { accountHolderName, bankName, bankAddress, ifscCode, bankAccountNo });
  });

  r.post('/add-bank-account', route((req, res) => {
    const body = bodyOf(req);
    const holder = required(body, 'accountHolderName', 'Please enter account name', { max: 60 }).toUpperCase();
    if (!HOLDER.test(holder)) throw new ApiError(400, 'Account holder name may contain only letters and spaces');
    const bankAccountNo = required(body, 'bankAccountNo', 'Please enter Account No', { max: 18 });
    if (!ACCOUNT_NO.test(bankAccountNo)) throw new ApiError(400, 'Account number must be 9 to 18 digits');
    const bankName = required(body, 'bankName', 'Please enter bank name', { max: 80 });
    const ifscCode = required(body, 'ifscCode', 'Please enter IFSC code', { max: 11 }).toUpperCase();
    if (!IFSC.test(ifscCode)) throw new ApiError(400, 'Please enter a valid IFSC code (for example SBIN0001234)');
    const bankAddress = required(body, 'bankAddress', 'Please enter branch address', { max: 200 });
    const bank = { accountHolderName: holder, bankName, bankAddress, ifscCode, bankAccountNo };
    state.data.bankAccounts[req.user.id] = { ...bank, updatedAt: new Date().toISOString() };
    state.save();
    ok(res, { message: 'Bank details added successfully.', bankAccount: bank });
  }));

  // ---- referral ----

  r.get('/get-referral-amount', (req, res) => ok(res, { referral_amount: config.referralBonus }));

  r.get('/get-referral-history/:id', route((req, res) => {
    ownId(req, req.params.id);
    const rows = state.data.referrals
      .filter((x) => x.referrerId === req.user.id)
      .map((x) => {
        const referred = state.userById(x.referredId);
        return {
          id: x.id,
          userId: x.referredId,
          name: referred ? referred.name : '',
          mobile: referred ? maskDigits(referred.mobile) : '',
          referralUserBonus: x.bonus,
          createdAt: x.createdAt,
        };
      })
      .reverse();
    ok(res, rows);
  }));

  r.post('/user-referral', route((req, res) => {
    const body = bodyOf(req);
    const userId = body.user_id;
    if (userId === undefined || userId === null || userId === '') throw new ApiError(400, 'user_id is required');
    ownId(req, userId);
    const code = required(body, 'referral_code', 'Please enter referral code', { max: 32 });
    const referrer = state.userByReferralCode(code);
    if (!referrer) throw new ApiError(404, 'Invalid referral code');
    if (referrer.id === req.user.id) throw new ApiError(400, 'You cannot use your own referral code');
    if (req.user.referredBy) throw new ApiError(409, 'A referral code is already applied to your account');
    if (referrer.referredBy === req.user.id) throw new ApiError(400, 'You cannot use the code of someone you referred');
    req.user.referredBy = referrer.id;
    const bonus = toPaise(config.referralBonus);
    state.data.referrals.push({
      id: state.data.seq.referral++,
      referrerId: referrer.id,
      referredId: req.user.id,
      bonus: toRupees(bonus),
      createdAt: new Date().toISOString(),
    });
    if (bonus > 0) {
      state.addLedger(referrer.id, 'Referral Bonus', { bonus }, { note: `Referral of ${req.user.name}` });
    }
    state.save();
    ok(res, { message: 'Referral code applied successfully' });
  }));

  // ---- profile update (last: its path is a bare id) ----

  r.put('/:id', route((req, res) => {
    ownId(req, req.params.id);
    const body = bodyOf(req);
    const user = req.user;
    const changes = {};
    if ('username' in body) {
      const username = text(body, 'username', { max: 20 });
      if (!username) throw new ApiError(400, 'Username cannot be empty');
      if (!USERNAME.test(username)) throw new ApiError(400, 'Username must be 3 to 20 letters, digits, _ or .');
      const taken = state.data.users.find((u) => u.id !== user.id && (u.username || '').toLowerCase() === username.toLowerCase());
      if (taken) throw new ApiError(409, 'This username is already taken');
      changes.username = username;
    }
    if ('name' in body) {
      const name = text(body, 'name', { max: 40 });
      if (!name) throw new ApiError(400, 'Name cannot be empty');
      if (!NAME.test(name)) throw new ApiError(400, 'Name may contain only letters, digits and spaces');
      changes.name = name;
    }
    if ('email' in body) {
      const email = emailOf(body.email);
      if (state.data.users.find((u) => u.id !== user.id && u.email === email)) {
        throw new ApiError(409, 'This email is already used by another account');
      }
      const pending = state.data.emailOtps[user.id];
      changes.email = email;
      changes.isEmailVerified = email === user.email ? user.isEmailVerified : Boolean(pending && pending.verified && pending.email === email);
    }
    if ('profilePic' in body) {
      const key = text(body, 'profilePic', { max: 64 });
      const upload = key ? state.data.uploads[key] : null;
      if (!upload || upload.userId !== user.id) throw new ApiError(400, 'Unknown profile picture, please upload it again');
      changes.profilePic = key;
    }
    if (Object.keys(changes).length === 0) throw new ApiError(400, 'Nothing to update');
    Object.assign(user, changes);
    state.refreshAvatar(user);
    state.save();
    ok(res, { message: 'Profile updated successfully', user: publicUser(user) });
  }));

  return r;
}

module.exports = { userRoutes };
