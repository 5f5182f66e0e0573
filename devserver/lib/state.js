'use strict';
const fs = require('node:fs');
const path = require('node:path');
const crypto = require('node:crypto');
const { loadConfig } = require('./rest/config');
const { GAME_TYPES, VARIANTS, CHAT_TEMPLATES, EMOJIS, buildGames } = require('./rest/catalogue');
const { hashPasswordSync, verifyPasswordSync } = require('./rest/passwords');
const { toPaise, toRupees } = require('./rest/money');
const { solidPng } = require('./rest/png');

const STATE_FILE = 'state.json';
const UPLOAD_DIR = 'uploads';
const FILE_NAME = /^[a-f0-9]{32}\.(png|jpg)$/;
const TOKEN_TTL_MS = 30 * 24 * 3600 * 1000;

function hashToken(token) {
  return crypto.createHash('sha256').update(token).digest('hex');
}

function randomCode(length) {
  const alphabet = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
  const bytes = crypto.randomBytes(length);
  let out = '';
  for (const b of bytes) out += alphabet[b % alphabet.length];
  return out;
}

// All the backend's data, kept as one plain object and written to
// dataDir/state.json as a whole after every change (temp file + rename, so a
// crash never leaves half a file). Uploaded pictures go to dataDir/uploads
// under generated names. With dataDir null everything stays in memory.
class State {
  constructor({ dataDir = null, config = null, log = () => {} } = {}) {
    this.dataDir = dataDir ? path.resolve(dataDir) : null;
    this.config = config || loadConfig();
    this.log = log;
    this.publicBase = 'http://127.0.0.1:3000';
    this.memoryFiles = new Map();
    if (this.dataDir) fs.mkdirSync(path.join(this.dataDir, UPLOAD_DIR), { recursive: true });
    this.data = this.load();
    this.applyDemoPassword();
  }

  // ---- persistence ----

  load() {
    if (!this.dataDir) return this.seed();
    const file = path.join(this.dataDir, STATE_FILE);
    let text;
    try {
      text = fs.readFileSync(file, 'utf8');
    } catch (err) {
      if (err.code !== 'ENOENT') throw new Error(`cannot read ${file}: ${err.message}`);
      const data = this.seed();
      this.data = data;
      this.save();
      return data;
    }
    let data;
    try {
      data = JSON.parse(text);
      if (!data || typeof data !== 'object' || !Array.isArray(data.users)) throw new Error('not a state object');
    } catch (err) {
      // Keep the unreadable file for inspection and start afresh.
      const aside = `${file}.corrupt-${Date.now()}`;
      fs.renameSync(file, aside);
      this.log(`state: ${file} is unreadable (${err.message}); kept as ${aside}, starting from the seed`);
      data = this.seed();
      this.data = data;
      this.save();
      return data;
    }
    // Members added since the file was written start from the seed.
    const fresh = this.seed({ withDemo: false });
    for (const key of Object.keys(fresh)) if (!(key in data)) data[key] = fresh[key];
    return data;
  }

  save() {
    if (!this.dataDir) return;
    const file = path.join(this.dataDir, STATE_FILE);
    const tmp = `${file}.tmp-${process.pid}`;
    const fd = fs.openSync(tmp, 'w', 0o600);
    try {
      fs.writeSync(fd, JSON.stringify(this.data));
      fs.fsyncSync(fd);
    } finally {
      fs.closeSync(fd);
    }
    fs.renameSync(tmp, file);
  }

  // Back to the seed: every account, wallet and upload is gone.
  reset() {
    if (this.dataDir) {
      const dir = path.join(this.dataDir, UPLOAD_DIR);
      for (const name of fs.readdirSync(dir)) if (FILE_NAME.test(name)) fs.unlinkSync(path.join(dir, name));
    }
    this.memoryFiles.clear();
    this.data = this.seed();
    this.applyDemoPassword();
    this.save();
  }

  seed({ withDemo = true } = {}) {
    const now = new Date().toISOString();
    const data = {
      version: 1,
      createdAt: now,
      seq: { user: 1, ledger: 1, withdrawal: 1, referral: 1, order: 1 },
      users: [],
      credentials: {}, // userId -> scrypt hash; kept apart so user objects carry no secret
      sessions: {}, // sha256(token) -> { userId, createdAt, device }
      pendingSignups: {}, // mobile -> { passwordHash, at }
      passwordResets: {}, // mobile -> { requestedAt, verifiedAt }
      emailOtps: {}, // userId -> { email, sentAt }
      ledger: [],
      orders: [],
      withdrawals: [],
      kyc: {},
      bankAccounts: {},
      referrals: [],
      uploads: {}, // key -> { userId, file, kind, at }
      gameTypes: GAME_TYPES.map((t) => ({ ...t })),
      variants: VARIANTS.map((v) => ({ ...v })),
      games: buildGames(),
      chatTemplates: CHAT_TEMPLATES.map((t) => ({ ...t })),
      emojis: EMOJIS.map((e) => ({ ...e })),
      gameHistory: [],
      tournamentHistory: [],
      tournaments: [],
    };
    if (withDemo) this.seedDemo(data);
    return data;
  }

  seedDemo(data) {
    const saved = this.data;
    this.data = data;
    try {
      const demo = this.createUser({
        mobile: this.config.demoMobile,
        passwordHash: hashPasswordSync(this.config.demoPassword),
        name: 'Demo Player',
        username: 'demo',
      });
      demo.email = 'demo@example.com';
      demo.isEmailVerified = true;
      demo.kyc = 'Yes';
      this.addLedger(demo.id, 'Deposit', { deposit: toPaise(500) }, { note: 'Opening deposit', depositAmount: 500 });
      this.addLedger(demo.id, 'Bonus', { bonus: toPaise(50) }, { note: 'Welcome bonus' });
      this.addLedger(demo.id, 'Winning', { winnings: toPaise(1000) }, { note: 'Earlier winnings' });
      const doc = (rgb) => {
        const file = this.putFile(solidPng(86, 54, rgb), 'png');
        return file;
      };
      data.kyc[demo.id] = {
        panNumber: 'ABCDE1234F',
        adharNumber: '234123412345',
        panDoc: doc([40, 90, 160]),
        adharFrontDoc: doc([200, 120, 40]),
        adharBackDoc: doc([60, 150, 80]),
        status: 'Yes',
        uploadedAt: new Date().toISOString(),
      };
      data.bankAccounts[demo.id] = {
        accountHolderName: 'DEMO PLAYER',
        bankName: 'State Bank of India',
        bankAddress: 'MG Road, Bengaluru',
        ifscCode: 'SBIN0001234',
        bankAccountNo: '123456789012',
        updatedAt: new Date().toISOString(),
      };
    } finally {
      this.data = saved;
    }
  }

  // The demo password comes from the settings at every start, so the banner
  // always tells the truth.
  applyDemoPassword() {
    const demo = this.userByMobile(this.config.demoMobile);
    if (!demo) return;
    const stored = this.data.credentials[demo.id];
    if (stored && verifyPasswordSync(this.config.demoPassword, stored)) return;
    this.data.credentials[demo.id] = hashPasswordSync(this.config.demoPassword);
    this.save();
  }

  // ---- files ----

  putFile(buffer, ext) {
    const name = `${crypto.randomBytes(16).toString('hex')}.${ext === 'jpg' ? 'jpg' : 'png'}`;
    if (this.dataDir) {
      const file = path.join(this.dataDir, UPLOAD_DIR, name);
      fs.writeFileSync(`${file}.tmp`, buffer, { mode: 0o600 });
      fs.renameSync(`${file}.tmp`, file);
    } else {
      this.memoryFiles.set(name, buffer);
    }
    return name;
  }

  readFile(name) {
    if (typeof name !== 'string' || !FILE_NAME.test(name)) return null;
    if (!this.dataDir) return this.memoryFiles.get(name) || null;
    try {
      return fs.readFileSync(path.join(this.dataDir, UPLOAD_DIR, name));
    } catch {
      return null;
    }
  }

  fileUrl(name) {
    return name ? `${this.publicBase}/uploads/${name}` : '';
  }

  // Called once the REST server knows its address; picture addresses follow it.
  setPublicBase(base) {
    this.publicBase = base;
    for (const user of this.data.users) this.refreshAvatar(user);
  }

  refreshAvatar(user) {
    const upload = user.profilePic ? this.data.uploads[user.profilePic] : null;
    user.avatarURL = upload ? this.fileUrl(upload.file) : '';
  }

  // ---- users and sessions ----

  userById(id) {
    const n = typeof id === 'number' ? id : /^\d+$/.test(String(id ?? '').trim()) ? Number(String(id).trim()) : NaN;
    if (!Number.isSafeInteger(n)) return null;
    return this.data.users.find((u) => u.id === n) || null;
  }

  userByMobile(mobile) {
    return this.data.users.find((u) => u.mobile === mobile) || null;
  }

  userByReferralCode(code) {
    const wanted = String(code).trim().toUpperCase();
    return this.data.users.find((u) => u.referralCode === wanted) || null;
  }

  // Uploaded KYC documents are reviewed a while later (config.kycReviewSeconds); the local
  // backend then approves them. Looked at whenever the user calls the API.
  reviewKyc(user) {
    const k = user && this.data.kyc[user.id];
    if (!k || k.status !== 'Pending') return;
    const wait = (this.config.kycReviewSeconds ?? 20) * 1000;
    if (Date.now() - Date.parse(k.uploadedAt) < wait) return;
    k.status = 'Yes';
    user.kyc = 'Yes';
    this.save();
  }

  userByToken(token) {
    if (typeof token !== 'string' || token.length < 16 || token.length > 256) return null;
    const session = this.data.sessions[hashToken(token)];
    if (!session) return null;
    if (Date.now() - Date.parse(session.createdAt) > TOKEN_TTL_MS) {
      delete this.data.sessions[hashToken(token)];
      this.save();
      return null;
    }
    return this.userById(session.userId);
  }

  createUser({ mobile, passwordHash, name = null, username = null }) {
    const id = this.data.seq.user++;
    let referralCode;
    do referralCode = randomCode(8);
    while (this.userByReferralCode(referralCode));
    const user = {
      id,
      mobile,
      name: name || `Player ${mobile.slice(-4)}`,
      username,
      email: null,
      isEmailVerified: false,
      avatarURL: '',
      profilePic: '',
      referralCode,
      referredBy: null,
      kyc: 'No',
      wallet: { deposit: 0, bonus: 0, winnings: 0 },
      createdAt: new Date().toISOString(),
    };
    this.data.users.push(user);
    this.data.credentials[id] = passwordHash;
    return user;
  }

  issueToken(userId, device = '') {
    const token = crypto.randomBytes(32).toString('hex');
    this.data.sessions[hashToken(token)] = { userId, createdAt: new Date().toISOString(), device };
    return token;
  }

  revokeToken(token) {
    delete this.data.sessions[hashToken(token)];
  }

  revokeUserTokens(userId) {
    for (const [key, s] of Object.entries(this.data.sessions)) if (s.userId === userId) delete this.data.sessions[key];
  }

  // ---- catalogue ----

  gameById(id) {
    const n = Number(id);
    const game = this.data.games.find((g) => g.id === n && g.status === '1');
    return game ? { ...game } : null;
  }

  // ---- wallet and ledger ----

  walletPaise(user) {
    return {
      deposit: toPaise(user.wallet.deposit),
      bonus: toPaise(user.wallet.bonus),
      winnings: toPaise(user.wallet.winnings),
    };
  }

  // Moves money (signed paise per balance) and writes the ledger entry.
  addLedger(userId, type, delta, extra = {}) {
    const user = this.userById(userId);
    const w = this.walletPaise(user);
    const d = { deposit: delta.deposit || 0, bonus: delta.bonus || 0, winnings: delta.winnings || 0 };
    user.wallet = {
      deposit: toRupees(w.deposit + d.deposit),
      bonus: toRupees(w.bonus + d.bonus),
      winnings: toRupees(w.winnings + d.winnings),
    };
    const id = this.data.seq.ledger++;
    const entry = {
      id,
      transactionId: `TXN${String(id).padStart(6, '0')}${randomCode(4)}`,
      userId: user.id,
      type,
      deposit: toRupees(d.deposit),
      bonus: toRupees(d.bonus),
      winnings: toRupees(d.winnings),
      createdAt: new Date().toISOString(),
      ...extra,
    };
    this.data.ledger.push(entry);
    return entry;
  }

  // Entry fees come from the deposited balance first, then bonus, then winnings.
  chargeEntryFee(userId, amount, note = '') {
    const user = this.userById(userId);
    if (!user) return { ok: false, error: 'Unknown user' };
    const fee = toPaise(amount);
    if (!Number.isFinite(fee) || fee <= 0) return { ok: false, error: 'Invalid amount' };
    const w = this.walletPaise(user);
    if (w.deposit + w.bonus + w.winnings < fee) return { ok: false, error: 'Insufficient balance' };
    const fromDeposit = Math.min(fee, w.deposit);
    const fromBonus = Math.min(fee - fromDeposit, w.bonus);
    const fromWinnings = fee - fromDeposit - fromBonus;
    this.addLedger(user.id, 'Entry Fee', { deposit: -fromDeposit, bonus: -fromBonus, winnings: -fromWinnings }, { note });
    this.save();
    return { ok: true };
  }

  creditWinnings(userId, amount, note = '') {
    const user = this.userById(userId);
    const prize = toPaise(amount);
    if (!user || !Number.isFinite(prize) || prize <= 0) return { ok: false, error: 'Invalid credit' };
    this.addLedger(user.id, 'Winning', { winnings: prize }, { note });
    this.save();
    return { ok: true };
  }

  // Gives back an entry fee to the balances it was taken from.
  refund(userId, amount, note = '') {
    const user = this.userById(userId);
    const fee = toPaise(amount);
    if (!user || !Number.isFinite(fee) || fee <= 0) return { ok: false, error: 'Invalid refund' };
    const charge = [...this.data.ledger].reverse().find((e) =>
      e.userId === user.id && e.type === 'Entry Fee' && !e.refunded &&
      -(toPaise(e.deposit) + toPaise(e.bonus) + toPaise(e.winnings)) === fee);
    let delta = { deposit: fee };
    if (charge) {
      charge.refunded = true;
      delta = { deposit: -toPaise(charge.deposit), bonus: -toPaise(charge.bonus), winnings: -toPaise(charge.winnings) };
    }
    this.addLedger(user.id, 'Refund', delta, { note });
    this.save();
    return { ok: true };
  }

  // ---- history ----

  recordGame(entry) {
    this.data.gameHistory.push({ at: new Date().toISOString(), ...entry });
    this.save();
  }

  recordTournament(entry) {
    this.data.tournamentHistory.push({ at: new Date().toISOString(), ...entry });
    this.save();
  }
}

module.exports = { State, hashToken };
