'use strict';
const { toPaise, toRupees } = require('./money');

// How users and wallets look on the wire.

function walletView(user) {
  const w = user.wallet;
  return {
    wallet: toRupees(toPaise(w.deposit) + toPaise(w.bonus) + toPaise(w.winnings)),
    mainBalance: w.deposit,
    bonus: w.bonus,
    winning: w.winnings,
  };
}

function publicUser(user) {
  return {
    id: user.id,
    mobile: user.mobile,
    name: user.name,
    username: user.username,
    email: user.email,
    isEmailVerified: user.isEmailVerified,
    referralCode: user.referralCode,
    avatarURL: user.avatarURL,
    kyc: user.kyc,
    createdAt: user.createdAt,
  };
}

function profileView(user) {
  return {
    ...publicUser(user),
    profilePic: user.avatarURL,
    ...walletView(user),
  };
}

function maskDigits(s, keep = 4) {
  const t = String(s || '');
  return t.length <= keep ? t : 'X'.repeat(t.length - keep) + t.slice(-keep);
}

module.exports = { walletView, publicUser, profileView, maskDigits };
