'use strict';
const crypto = require('node:crypto');

// scrypt with a random salt per password; stored as
// "scrypt$N$r$p$salt$hash" (base64 parts) so the cost can change later.
const N = 16384;
const R = 8;
const P = 1;
const KEY_LEN = 32;

function encode(salt, key) {
  return `scrypt$${N}$${R}$${P}$${salt.toString('base64')}$${key.toString('base64')}`;
}

function hashPasswordSync(password) {
  const salt = crypto.randomBytes(16);
  return encode(salt, crypto.scryptSync(password, salt, KEY_LEN, { N, r: R, p: P }));
}

function hashPassword(password) {
  const salt = crypto.randomBytes(16);
  return new Promise((resolve, reject) => {
    crypto.scrypt(password, salt, KEY_LEN, { N, r: R, p: P }, (err, key) =>
      err ? reject(err) : resolve(encode(salt, key)));
  });
}

function parse(stored) {
  const parts = typeof stored === 'string' ? stored.split('$') : [];
  if (parts.length !== 6 || parts[0] !== 'scrypt') return null;
  const [n, r, p] = parts.slice(1, 4).map(Number);
  if (![n, r, p].every(Number.isInteger)) return null;
  return { n, r, p, salt: Buffer.from(parts[4], 'base64'), key: Buffer.from(parts[5], 'base64') };
}

function verifyPassword(password, stored) {
  const h = parse(stored);
  if (!h || typeof password !== 'string') return Promise.resolve(false);
  return new Promise((resolve) => {
    crypto.scrypt(password, h.salt, h.key.length, { N: h.n, r: h.r, p: h.p }, (err, key) =>
      resolve(!err && crypto.timingSafeEqual(key, h.key)));
  });
}

function verifyPasswordSync(password, stored) {
  const h = parse(stored);
  if (!h || typeof password !== 'string') return false;
  const key = crypto.scryptSync(password, h.salt, h.key.length, { N: h.n, r: h.r, p: h.p });
  return crypto.timingSafeEqual(key, h.key);
}

module.exports = { hashPassword, hashPasswordSync, verifyPassword, verifyPasswordSync };
