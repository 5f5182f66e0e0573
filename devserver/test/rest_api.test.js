'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { startBackend, multipart, signUp } = require('../lib/rest/testing');
const { solidPng } = require('../lib/rest/png');

test('REST envelope and token check', async (t) => {
  const b = await startBackend();
  t.after(() => b.close());
  const { token } = await signUp(b, '9000000001');

  await t.test('endpoints that need a user refuse a missing or unknown token with 401', async () => {
    const cases = [
      ['GET', '/api/user/profile'],
      ['PUT', '/api/user/1'],
      ['GET', '/api/user/get-gst-details?amount=100'],
      ['POST', '/api/wallet/add-amount'],
      ['POST', '/api/user/withdraw-request'],
      ['GET', '/api/user/get-transaction'],
      ['GET', '/api/user/get-tds-details'],
      ['GET', '/api/game/history'],
      ['GET', '/api/game/tournament-history?userId=1'],
      ['GET', '/api/user/logout'],
      ['POST', '/api/user/user-kyc'],
    ];
    for (const [method, path] of cases) {
      for (const tok of [undefined, 'f'.repeat(64)]) {
        const r = await b.api(method, path, { token: tok, body: method === 'GET' ? undefined : {} });
        assert.equal(r.status, 401, `${method} ${path}`);
        assert.equal(r.json.code, 401);
        assert.equal(typeof r.json.errorMessage, 'string');
        assert.ok(r.json.errorMessage.length > 0);
        assert.equal(r.json.data, undefined);
      }
    }
  });

  await t.test('a success carries code 200 and data; the catalogue needs no token', async () => {
    const types = await b.api('GET', '/api/game/type');
    assert.equal(types.status, 200);
    assert.deepEqual(types.json.data.map((x) => [x.name, x.status]),
      [['CLASSIC LUDO', '1'], ['QUICK LUDO', '1'], ['TOURNAMENTS', '1']]);
    const variants = await b.api('GET', '/api/game/varient');
    assert.deepEqual(variants.json.data.map((v) => v.value), [10, 50, 100, 500]);
    const one = await b.api('GET', `/api/game?type=${types.json.data[1].id}&varient=${variants.json.data[0].id}`);
    assert.equal(one.json.data.length, 1);
    const game = b.state.gameById(one.json.data[0].id);
    assert.equal(game.mode, 'quick');
    assert.equal(game.entryFee, 10);
  });

  await t.test('a PUT may carry the token in Authorization only', async () => {
    const me = (await b.api('GET', '/api/user/profile', { token })).json.data.userData;
    const r = await b.api('PUT', `/api/user/${me.id}`, { headers: { Authorization: token }, body: { name: 'Asha Rao' } });
    assert.equal(r.status, 200, r.text);
    assert.equal(typeof r.json.data.message, 'string');
  });

  await t.test('malformed requests get a 400 envelope, unknown paths a 404', async () => {
    const cases = [
      ['POST', '/api/login', { raw: '{"mobile":', headers: { 'Content-Type': 'application/json' } }, 400],
      ['POST', '/api/login', { raw: '[1,2]', headers: { 'Content-Type': 'application/json' } }, 400],
      ['POST', '/api/login', { body: { mobile: { $gt: '' }, password: 'x' } }, 400],
      ['POST', '/api/login', { raw: 'x'.repeat(100 * 1024), headers: { 'Content-Type': 'application/json' } }, 413],
      ['POST', '/api/user/user-kyc', { token, raw: 'plain', headers: { 'Content-Type': 'text/plain' } }, 400],
      ['POST', '/api/user/profile-picture', {
        token, raw: '--zz\r\nbroken', headers: { 'Content-Type': 'multipart/form-data; boundary=zz' },
      }, 400],
      ['GET', '/api/no/such/thing', {}, 404],
    ];
    for (const [method, path, opts, status] of cases) {
      const r = await b.api(method, path, opts);
      assert.equal(r.status, status, `${method} ${path}: ${r.text}`);
      assert.equal(r.json.code, status);
      assert.equal(typeof r.json.errorMessage, 'string');
    }
  });

  await t.test('add-bank-account nests its reason in errorMessage.message', async () => {
    const anon = await b.api('POST', '/api/user/add-bank-account', { body: {} });
    assert.equal(anon.status, 401);
    assert.equal(typeof anon.json.errorMessage.message, 'string');
    const bad = await b.api('POST', '/api/user/add-bank-account', {
      token,
      body: { accountHolderName: 'ASHA RAO', bankName: 'SBI', bankAddress: 'Pune', ifscCode: 'BAD', bankAccountNo: '123456789' },
    });
    assert.equal(bad.status, 400);
    assert.match(bad.json.errorMessage.message, /IFSC/);
    const good = await b.api('POST', '/api/user/add-bank-account', {
      token,
      body: { accountHolderName: 'asha rao', bankName: 'SBI', bankAddress: 'Pune', ifscCode: 'sbin0005678', bankAccountNo: '123456789' },
    });
    assert.equal(good.status, 200, good.text);
    const back = await b.api('GET', '/api/user/get-bank-account', { token });
    assert.equal(back.json.data.accountHolderName, 'ASHA RAO');
    assert.equal(back.json.data.ifscCode, 'SBIN0005678');
  });

  await t.test('logout ends the session', async () => {
    const { token: other } = await signUp(b, '9000000002');
    assert.equal((await b.api('GET', '/api/user/logout', { token: other })).status, 200);
    assert.equal((await b.api('GET', '/api/user/profile', { token: other })).status, 401);
  });
});

test('sign-up, login and forgot password with the OTP', async (t) => {
  const b = await startBackend();
  t.after(() => b.close());
  const otp = b.config.otp;
  const mobile = '9123456780';
  const mac = 'device-1';

  assert.equal((await b.api('GET', `/api/user/exist/${mobile}`)).status, 200);
  assert.equal((await b.api('POST', '/api/signup', { body: { mobile, macAddress: mac, password: 'short' } })).status, 400);
  assert.equal((await b.api('POST', '/api/signup', { body: { mobile: '12345', macAddress: mac, password: 'long-enough' } })).status, 400);
  const s = await b.api('POST', '/api/signup', { body: { mobile, macAddress: mac, password: 'first-pass-1' } });
  assert.equal(s.status, 200, s.text);
  assert.equal((await b.api('GET', `/api/resendOtp/${mobile}`)).status, 200);
  const wrong = await b.api('POST', '/api/verify-signup', { body: { mobile, macAddress: mac, password: 'first-pass-1', otp: '000000' } });
  assert.equal(wrong.status, 400);
  const badPass = await b.api('POST', '/api/verify-signup', { body: { mobile, macAddress: mac, password: 'other-pass-1', otp } });
  assert.equal(badPass.status, 400);
  const v = await b.api('POST', '/api/verify-signup', { body: { mobile, macAddress: mac, password: 'first-pass-1', otp } });
  assert.equal(v.status, 200, v.text);
  const { user, token } = v.json.data;
  assert.equal(typeof user.id, 'number');
  assert.equal(user.mobile, mobile);
  assert.equal(typeof user.name, 'string');
  assert.ok(token.length >= 32);
  assert.equal((await b.api('GET', '/api/user/profile', { token })).json.data.userData.id, user.id);

  // The number is taken now.
  assert.equal((await b.api('GET', `/api/user/exist/${mobile}`)).status, 409);
  assert.equal((await b.api('POST', '/api/signup', { body: { mobile, macAddress: mac, password: 'first-pass-1' } })).status, 409);

  // Passwords are stored only as scrypt hashes.
  const stored = JSON.stringify(b.state.data);
  assert.ok(!stored.includes('first-pass-1'));
  assert.match(b.state.data.credentials[user.id], /^scrypt\$/);
  assert.ok(!stored.includes(token), 'tokens are stored hashed');

  assert.equal((await b.api('POST', '/api/login', { body: { mobile, macAddress: mac, password: 'nope-nope-1' } })).status, 401);
  const login = await b.api('POST', '/api/login', { body: { mobile, macAddress: mac, password: 'first-pass-1' } });
  assert.equal(login.status, 200);
  assert.equal(login.json.data.user.id, user.id);

  // Forgot password: the new password is accepted only after the OTP was verified.
  const early = await b.api('PUT', '/api/forgot-password', { body: { mobile, newPassword: 'second-pass-2' } });
  assert.equal(early.status, 403);
  assert.equal((await b.api('GET', '/api/send-otp/9000099999')).status, 404);
  assert.equal((await b.api('GET', `/api/send-otp/${mobile}`)).status, 200);
  assert.equal((await b.api('POST', '/api/verify-otp', { body: { mobile, macAddress: mac, otp: '111111' } })).status, 400);
  assert.equal((await b.api('POST', '/api/verify-otp', { body: { mobile, macAddress: mac, otp } })).status, 200);
  const changed = await b.api('PUT', '/api/forgot-password', { body: { mobile, newPassword: 'second-pass-2' } });
  assert.equal(changed.status, 200, changed.text);
  assert.equal((await b.api('PUT', '/api/forgot-password', { body: { mobile, newPassword: 'third-pass-3' } })).status, 403);
  assert.equal((await b.api('GET', '/api/user/profile', { token })).status, 401, 'old sessions end with the password change');
  assert.equal((await b.api('POST', '/api/login', { body: { mobile, macAddress: mac, password: 'first-pass-1' } })).status, 401);
  assert.equal((await b.api('POST', '/api/login', { body: { mobile, macAddress: mac, password: 'second-pass-2' } })).status, 200);

  // Repeated failures lock the number for a while, even for the right password.
  for (let i = 0; i < 5; i++) {
    assert.equal((await b.api('POST', '/api/login', { body: { mobile, macAddress: mac, password: `wrong-${i}-xxxx` } })).status, 401);
  }
  assert.equal((await b.api('POST', '/api/login', { body: { mobile, macAddress: mac, password: 'second-pass-2' } })).status, 429);

  // The demo user logs in with the configured password.
  const demo = await b.api('POST', '/api/login', {
    body: { mobile: b.config.demoMobile, macAddress: mac, password: b.config.demoPassword },
  });
  assert.equal(demo.status, 200);
});

test('profile, e-mail verification, picture and KYC uploads', async (t) => {
  const b = await startBackend();
  t.after(() => b.close());
  const { user, token } = await signUp(b, '9800000001');
  const other = await signUp(b, '9800000002');
  const png = solidPng(4, 4, [10, 20, 30]);

  await t.test('profile update checks owner, names and e-mail verification', async () => {
    assert.equal((await b.api('PUT', `/api/user/${other.user.id}`, { token, body: { name: 'X' } })).status, 403);
    assert.equal((await b.api('PUT', `/api/user/${user.id}`, { token, body: { username: 'a b' } })).status, 400);
    const ok = await b.api('PUT', `/api/user/${user.id}`, { token, body: { username: 'asha_r', name: 'Asha' } });
    assert.equal(ok.status, 200, ok.text);
    assert.equal((await b.api('PUT', `/api/user/${other.user.id}`, { token: other.token, body: { username: 'ASHA_R' } })).status, 409);

    assert.equal((await b.api('GET', '/api/user/send-otp/not-an-email', { token })).status, 400);
    assert.equal((await b.api('GET', `/api/user/send-otp/${encodeURIComponent('asha@example.com')}`, { token })).status, 200);
    assert.equal((await b.api('POST', '/api/user/verify-otp/', { token, body: { email: 'asha@example.com', otp: '999999' } })).status, 400);
    const v = await b.api('POST', '/api/user/verify-otp/', { token, body: { email: 'asha@example.com', otp: b.config.otp } });
    assert.equal(v.status, 200);
    assert.equal(typeof v.json.data.message, 'string');
    await b.api('PUT', `/api/user/${user.id}`, { token, body: { email: 'asha@example.com' } });
    const p = (await b.api('GET', '/api/user/profile', { token })).json.data.userData;
    assert.deepEqual([p.username, p.name, p.email, p.isEmailVerified], ['asha_r', 'Asha', 'asha@example.com', true]);
    // An address nobody verified is saved unverified.
    await b.api('PUT', `/api/user/${other.user.id}`, { token: other.token, body: { email: 'b@example.com' } });
    assert.equal((await b.api('GET', '/api/user/profile', { token: other.token })).json.data.userData.isEmailVerified, false);
  });

  await t.test('a profile picture is uploaded, saved by key and served back by address', async () => {
    const form = multipart([['image', png, '/storage/emulated/0/DCIM/../../etc/passwd.png', 'image/png']]);
    const up = await b.api('POST', '/api/user/profile-picture', { token, raw: form.body, headers: { 'Content-Type': form.contentType } });
    assert.equal(up.status, 200, up.text);
    const { key } = up.json.data;
    const notPicture = multipart([['image', Buffer.from('hello'), 'a.png', 'image/png']]);
    const bad = await b.api('POST', '/api/user/profile-picture', {
      token, raw: notPicture.body, headers: { 'Content-Type': notPicture.contentType },
    });
    assert.equal(bad.status, 400);
    // Another user cannot claim this key.
    assert.equal((await b.api('PUT', `/api/user/${other.user.id}`, { token: other.token, body: { profilePic: key } })).status, 400);
    assert.equal((await b.api('PUT', `/api/user/${user.id}`, { token, body: { profilePic: key } })).status, 200);
    const url = (await b.api('GET', `/api/user/profile-picture?key=${key}`, { token })).json.data.url;
    assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/uploads\/[a-f0-9]{32}\.png$/);
    assert.equal((await b.api('GET', '/api/user/profile', { token })).json.data.userData.profilePic, url);
    assert.equal(b.state.userById(user.id).avatarURL, url);
    const got = Buffer.from(await (await fetch(url)).arrayBuffer());
    assert.ok(got.equals(png));
    assert.equal((await fetch(`${b.base}/uploads/..%2Fstate.json`)).status, 404);
  });

  await t.test('KYC: nothing on file, checks, upload once, masked read-back', async () => {
    const none = await b.api('GET', '/api/user/get-kyc-details', { token });
    assert.equal(none.status, 200);
    assert.equal(none.json.data, undefined);
    const docs = [['pan_doc', png, 'pan.png'], ['adhar_front_doc', png, 'aadharFront.png'], ['adhar_back_doc', png, 'aadharBack.png']];
    const send = (fields, files) => {
      const form = multipart([...fields, ...files.map(([n, d, f]) => [n, d, f, 'application/octet-stream'])]);
      return b.api('POST', '/api/user/user-kyc', { token, raw: form.body, headers: { 'Content-Type': form.contentType } });
    };
    const refusals = [
      [[['pan_number', ''], ['adhar_number', '234567890123']], docs, /pan number/],
      [[['pan_number', 'ABC'], ['adhar_number', '234567890123']], docs, /PAN/],
      [[['pan_number', 'ABCDE1234F'], ['adhar_number', '12']], docs, /Aadhaar/],
      [[['pan_number', 'ABCDE1234F'], ['adhar_number', '234567890123']], docs.slice(0, 2), /Aadhaar back/],
    ];
    for (const [fields, files, reason] of refusals) {
      const r = await send(fields, files);
      assert.equal(r.status, 400, r.text);
      assert.match(r.json.errorMessage, reason);
    }
    const ok = await send([['pan_number', 'abcde1234f'], ['adhar_number', '2345 6789 0123']], docs);
    assert.equal(ok.status, 200, ok.text);
    assert.equal(typeof ok.json.data, 'string');
    // Pending while it is reviewed, approved once the review time has passed.
    assert.equal((await b.api('GET', '/api/user/profile', { token })).json.data.userData.kyc, 'Pending');
    assert.equal((await b.api('GET', '/api/user/get-kyc-details', { token })).json.data.status, 'Pending');
    b.state.data.kyc[user.id].uploadedAt = new Date(Date.now() - 3600 * 1000).toISOString();
    assert.equal((await b.api('GET', '/api/user/profile', { token })).json.data.userData.kyc, 'Yes');
    const k = (await b.api('GET', '/api/user/get-kyc-details', { token })).json.data;
    assert.equal(k.status, 'Yes');
    assert.equal(k.panNumber, 'ABCDE1234F');
    assert.equal(k.adharNumber, 'XXXXXXXX0123');
    for (const member of ['panDoc', 'adharFrontDoc', 'adharBackDoc']) {
      assert.equal((await fetch(k[member])).status, 200);
    }
    assert.equal((await send([['pan_number', 'ABCDE1234F'], ['adhar_number', '234567890123']], docs)).status, 409);
  });

  await t.test('referral: code once, not your own, bonus to the referrer', async () => {
    const code = (await b.api('GET', '/api/user/profile', { token })).json.data.userData.referralCode;
    const apply = (tok, id, c) => b.api('POST', '/api/user/user-referral', { token: tok, body: { user_id: id, referral_code: c } });
    assert.equal((await apply(token, user.id, code)).status, 400);
    assert.equal((await apply(other.token, user.id, code)).status, 403);
    assert.equal((await apply(other.token, other.user.id, 'NOSUCH99')).status, 404);
    const ok = await apply(other.token, other.user.id, code.toLowerCase());
    assert.equal(ok.status, 200, ok.text);
    assert.equal(typeof ok.json.data.message, 'string');
    assert.equal((await apply(other.token, other.user.id, code)).status, 409);
    const hist = await b.api('GET', `/api/user/get-referral-history/${user.id}`, { token });
    assert.equal(hist.json.data.length, 1);
    assert.equal(hist.json.data[0].referralUserBonus, b.config.referralBonus);
    assert.equal((await b.api('GET', `/api/user/get-referral-history/${user.id}`, { token: other.token })).status, 403);
    const p = (await b.api('GET', '/api/user/profile', { token })).json.data.userData;
    assert.equal(p.bonus, b.config.referralBonus);
    const amount = await b.api('GET', '/api/user/get-referral-amount', { token });
    assert.equal(amount.json.data.referral_amount, b.config.referralBonus);
  });
});
