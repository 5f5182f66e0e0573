'use strict';
const fs = require('node:fs');
const path = require('node:path');

const DEFAULT_FILE = path.join(__dirname, '..', '..', 'config.json');

// Settings of the local backend: devserver/config.json (or LUDO_DEVSERVER_CONFIG),
// with LUDO_DEMO_PASSWORD and LUDO_OTP overriding the two secrets.
function loadConfig(overrides = {}) {
  const file = process.env.LUDO_DEVSERVER_CONFIG || DEFAULT_FILE;
  let fromFile = {};
  try {
    fromFile = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (err) {
    throw new Error(`cannot read the backend settings ${file}: ${err.message}`);
  }
  const config = {
    demoMobile: '9999999999',
    referralBonus: 50,
    maxDeposit: 100000,
    maxWithdrawal: 100000,
    maxUploadBytes: 25 * 1024 * 1024,
    kycReviewSeconds: 20,
    ...fromFile,
    ...overrides,
  };
  if (process.env.LUDO_DEMO_PASSWORD && overrides.demoPassword === undefined) {
    config.demoPassword = process.env.LUDO_DEMO_PASSWORD;
  }
  if (process.env.LUDO_OTP && overrides.otp === undefined) config.otp = process.env.LUDO_OTP;
  if (typeof config.demoPassword !== 'string' || config.demoPassword.length < 8) {
    throw new Error(`${file}: "demoPassword" must be text of at least 8 characters`);
  }
  if (typeof config.otp !== 'string' || !/^\d{6}$/.test(config.otp)) {
    throw new Error(`${file}: "otp" must be six digits`);
  }
  return config;
}

module.exports = { loadConfig };
