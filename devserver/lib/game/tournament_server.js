'use strict';
// The tournament server: the tournament list, registration and joining,
// knock-out rounds of tables (the same table engine and protocol as the match
// server) and the final result.
//
// Schedule: a tournament in state "0" becomes "1" (running) at its
// "scheduledDate". Round 1 starts once every registered player has joined, or
// when the join window after the start has passed and at least one player has
// joined (with a short grace after the first join). In fast mode a
// registration moves the start of its tournament to 2 s after that
// registration when it lies further ahead, so tests can play at once.

const crypto = require('node:crypto');
const { Table } = require('./table');
const { Dice } = require('./dice');
const { attachTableEvents } = require('./table_protocol');
const {
  createIoServer, guarded, serverHandle, parsePayload, parseId, UserSockets, ReceivedCounts, Bots, GameIds, timingsFor, loadEmojis, DEFAULT_EMOJIS,
} = require('./server_common');

const SEAT_ORDER = { 2: [0, 2], 4: [0, 1, 2, 3] };
const ROUND_TIME_LIMIT_SEC = { classic: 900, quick: 300 };
const REPEAT_AFTER_SEC = 3600;
const WIRE_KEYS = ['id', 'title', 'playerType', 'playerSize', 'winningAmount', 'entryFee', 'status', 'scheduledDate', 'gameTypeId'];

function scheduleTimings(fast, overrides) {
  const base = fast
    ? { joinWindowSec: 1, joinGraceSec: 0.5, roundPauseMs: 300, startAfterRegistrationSec: 2, tickMs: 100 }
    : { joinWindowSec: 120, joinGraceSec: 10, roundPauseMs: 5000, startAfterRegistrationSec: null, tickMs: 1000 };
  return { ...base, ...overrides };
}

// The list the server starts with, relative to now.
function seedTournaments(now, demoUserId) {
  const at = (sec) => new Date(now + sec * 1000).toISOString();
  const regs = (n) => (demoUserId ? [{ userId: demoUserId, registrationId: String(n) }] : []);
  const t = (id, title, playerType, playerSize, gameTypeId, entryFee, winningAmount, status, startSec, extra = {}) => ({
    id: String(id), title, playerType, playerSize, winningAmount, entryFee, status, scheduledDate: at(startSec), gameTypeId,
    registered_users: [], ...extra,
  });
  return [
    t(1, 'Classic Duel Cup', '2', '4', '1', '10', '36', '0', 600),
    t(2, 'Quick Duel Cup', '2', '4', '2', '10', '36', '0', 1200),
    t(3, 'Classic Four Cup', '4', '8', '1', '25', '180', '0', 1800),
    t(4, 'Quick Four Cup', '4', '4', '2', '20', '72', '0', 2700),
    t(5, 'Lunch Classic', '4', '4', '1', '10', '36', '1', -300, { registered_users: regs(1) }),
    t(6, 'Morning Quick Duel', '2', '2', '2', '10', '18', '2', -3 * 3600,
      { registered_users: regs(2), ...(demoUserId ? { winnerId: demoUserId } : {}) }),
    t(7, 'Weekend Special', '4', '8', '1', '50', '360', '3', -24 * 3600, { registered_users: regs(3) }),
  ];
}

async function createTournamentServer({
  host = '127.0.0.1', port = 3004, state, fast = false, seed = null, tls = null, log = () => {}, timings = {},
} = {}) {
  if (!state) throw new Error('createTournamentServer needs the state');
  const sched = scheduleTimings(fast, timings);
  const users = new UserSockets();
  const received = new ReceivedCounts();
  const bots = new Bots();
  const gameIds = new GameIds();
  const dice = new Dice({ seed });
  const runtimes = new Map(); // tournament id -> what runs in memory
  const tables = new Map(); // game id -> table entry
  const seatOf = new Map(); // userId -> table entry the user sits at now
  // userId -> the last state of the last table the user played, once it ended: a player whose
  // connection dropped at the round's end rejoins to its outcome.
  const lastTable = new Map();

  const srv = await createIoServer({ host, port, tls });
  const io = srv.io;
  const sendError = (socket, message) => socket.emit('gameError', { message });

  // ---- the list in the state ----

  function list() {
    if (!Array.isArray(state.data.tournaments)) state.data.tournaments = [];
    if (!state.data.tournaments.length) {
      const demo = (state.data.users || [])[0];
      state.data.tournaments.push(...seedTournaments(Date.now(), demo ? String(demo.id) : null));
      state.save();
    }
    return state.data.tournaments;
  }

  const byId = (id) => list().find((t) => t.id === String(id)) || null;

  function byRegistration(registrationId) {
    for (const t of list()) {
      const reg = t.registered_users.find((r) => r.registrationId === registrationId);
      if (reg) return { t, reg };
    }
    return null;
  }

  function nextRegistrationId() {
    let max = 0;
    for (const t of list()) for (const r of t.registered_users) max = Math.max(max, Number(r.registrationId) || 0);
    return String(max + 1);
  }

  function wire(t) {
    const out = {};
    for (const k of WIRE_KEYS) out[k] = t[k];
    if (t.winnerId) out.winnerId = t.winnerId;
    out.registered_users = t.registered_users.map((r) => ({ userId: r.userId, registrationId: r.registrationId }));
    return out;
  }

  function tourneyList() {
    const all = list();
    return {
      upcomming: all.filter((t) => t.status === '0').map(wire),
      active: all.filter((t) => t.status === '0' || t.status === '1').map(wire),
      finished: all.filter((t) => t.status === '2' || t.status === '3').map(wire),
      currentTime: new Date().toISOString(),
    };
  }

  function runtime(t) {
    let rt = runtimes.get(t.id);
    if (!rt) {
      rt = {
        id: t.id, openedAt: Date.now(), firstJoinAt: 0, joined: new Map(), started: false, round: 0,
        roundSizes: [], outRound: new Map(), removed: new Set(), running: new Set(), advancing: [], final: false,
        pauseTimer: null,
      };
      runtimes.set(t.id, rt);
    }
    return rt;
  }

  // ---- schedule ----

  function tick() {
    const now = Date.now();
    for (const t of [...list()]) {
      if (t.status === '0' && Date.parse(t.scheduledDate) <= now) open(t);
      if (t.status === '1') maybeStartFirstRound(t, runtime(t));
    }
  }

  function open(t) {
    t.status = '1';
    runtime(t).openedAt = Date.now();
    log(`tournament ${t.id} "${t.title}" is running`);
    // Keep one upcoming tournament of each kind on the list.
    const sameKind = (x) => x.status === '0' && x.playerType === t.playerType && x.gameTypeId === t.gameTypeId;
    if (!list().some(sameKind)) {
      const ids = list().map((x) => Number(x.id) || 0);
      const next = { ...t, id: String(Math.max(...ids) + 1), status: '0', registered_users: [] };
      delete next.winnerId;
      next.scheduledDate = new Date(Math.max(Date.parse(t.scheduledDate), Date.now()) + REPEAT_AFTER_SEC * 1000).toISOString();
      list().push(next);
    }
    state.save();
  }

  function maybeStartFirstRound(t, rt) {
    if (rt.started || !rt.joined.size) return;
    const allJoined = t.registered_users.every((r) => rt.joined.has(r.userId));
    const startAt = Math.max(rt.openedAt + sched.joinWindowSec * 1000, rt.firstJoinAt + sched.joinGraceSec * 1000);
    if (!allJoined && Date.now() < startAt) return;
    rt.started = true;
    const entrants = [];
    for (const r of t.registered_users) {
      if (!rt.joined.has(r.userId)) {
        rt.outRound.set(r.userId, 0);
        continue;
      }
      const user = state.userById(r.userId);
      entrants.push({
        playerId: r.userId, userId: r.userId, isBot: false, image: (user && user.avatarURL) || '',
        name: (user && (user.name || user.username)) || `Player ${r.userId}`,
      });
    }
    // Places nobody took are played by bots, so the bracket has the tournament's size and a
    // lone player still meets every round.
    const places = Number(t.playerSize) || entrants.length;
    while (entrants.length < places) entrants.push(bots.make());
    startRound(t, rt, entrants);
  }

  function startRound(t, rt, entrants) {
    rt.round += 1;
    rt.roundSizes[rt.round] = entrants.length;
    rt.advancing = [];
    const size = t.playerType === '4' ? 4 : 2;
    const order = SEAT_ORDER[size];
    const groups = [];
    for (let i = 0; i < entrants.length; i += size) groups.push(entrants.slice(i, i + size));
    rt.final = groups.length === 1;
    const mode = t.gameTypeId === '2' ? 'quick' : 'classic';
    const prize = Number(t.winningAmount) || 0;
    log(`tournament ${t.id}: round ${rt.round}, ${groups.length} table(s)`);
    for (const group of groups) {
      const seats = [null, null, null, null];
      order.forEach((color, i) => {
        seats[color] = group[i] || bots.make();
      });
      const gameId = gameIds.next();
      const channel = `tgame:${gameId}`;
      const entry = { t, rt, gameId, channel };
      entry.table = new Table({
        gameId,
        mode,
        seats,
        prize,
        timings: timingsFor({ fast, timeLimitSec: ROUND_TIME_LIMIT_SEC[mode], overrides: timings }),
        dice: dice.forTable(),
        emit: (event, payload) => io.to(channel).emit(event, payload),
        onEnd: (result) => endTable(entry, result),
        log,
      });
      tables.set(gameId, entry);
      rt.running.add(entry);
      entry.missedStart = new Set(); // players away when the round started
      for (const s of seats) {
        if (!s || s.isBot) continue;
        seatOf.set(s.userId, entry);
        users.join(s.userId, channel);
        if (!users.of(s.userId).length) entry.missedStart.add(s.userId);
      }
      const names = order.map((c) => seats[c]).map((s) => ({ playerId: s.playerId, playerName: s.name, image: s.image, winningAmount: prize }));
      io.to(channel).emit('playerName', names);
      io.to(channel).emit('gameStart', gameId);
      entry.table.start();
    }
  }

  function endTable(entry, { winner }) {
    const { t, rt, table } = entry;
    rt.running.delete(entry);
    tables.delete(entry.gameId);
    const last = table.state();
    for (const s of table.seats) {
      if (!s) continue;
      if (!s.isBot) lastTable.set(s.userId, { tourneyId: t.id, state: last });
      if (!s.isBot && seatOf.get(s.userId) === entry) seatOf.delete(s.userId);
      if (s !== winner && !s.isBot) rt.outRound.set(s.userId, rt.round);
    }
    if (winner && !rt.removed.has(winner.playerId)) {
      rt.advancing.push(winner);
      if (!rt.final && !winner.isBot) users.emit(winner.userId, 'waitingforPlayers', { tourneyId: t.id });
    }
    if (rt.running.size) return;
    const alive = rt.advancing.filter((s) => !rt.removed.has(s.playerId));
    if (rt.final || alive.length <= 1) {
      finish(t, rt, alive[0] || null);
      return;
    }
    rt.pauseTimer = setTimeout(() => {
      rt.pauseTimer = null;
      const stillAlive = rt.advancing.filter((s) => !rt.removed.has(s.playerId));
      if (stillAlive.length <= 1) finish(t, rt, stillAlive[0] || null);
      else startRound(t, rt, stillAlive);
    }, sched.roundPauseMs);
  }

  function finish(t, rt, winner) {
    t.status = '2';
    if (winner) t.winnerId = winner.playerId;
    state.save();
    log(`tournament ${t.id}: won by ${winner ? winner.name : 'nobody'}`);
    const prize = Number(t.winningAmount) || 0;
    for (const r of t.registered_users) {
      const won = Boolean(winner && !winner.isBot && winner.userId === r.userId);
      if (won && prize > 0) state.creditWinnings(Number(r.userId), prize, `Won tournament ${t.id}`);
      const out = rt.outRound.has(r.userId) ? rt.outRound.get(r.userId) : rt.round;
      const rank = won ? 1 : (rt.roundSizes[out + 1] || 1) + 1;
      state.recordTournament({ userId: Number(r.userId), tournamentId: t.id, name: t.title, rank, prize: won ? prize : 0 });
      users.emit(r.userId, 'tournamentStatus', { id: t.id, ...(winner ? { winnerId: winner.playerId } : {}) });
    }
    runtimes.delete(t.id);
  }

  // ---- requests ----

  function register(socket, raw) {
    const p = parsePayload(raw);
    const userId = p && parseId(p.userId);
    const tourneyId = p && parseId(p.tourneyId);
    if (!userId || !tourneyId) return sendError(socket, 'Malformed registration: userId and tourneyId are required');
    const user = state.userById(userId);
    if (!user) return sendError(socket, 'Unknown user');
    const t = byId(tourneyId);
    if (!t) return sendError(socket, 'Tournament not found');
    if (t.status !== '0') return sendError(socket, 'Registration for this tournament is closed');
    if (t.registered_users.some((r) => r.userId === userId)) return sendError(socket, 'You are already registered for this tournament');
    if (t.registered_users.length >= Number(t.playerSize)) return sendError(socket, 'This tournament is full');
    const fee = Number(t.entryFee) || 0;
    if (fee > 0) {
      const charged = state.chargeEntryFee(user.id, fee, `Entry fee, tournament ${t.id}`);
      if (!charged || !charged.ok) return sendError(socket, (charged && charged.error) || 'Could not take the entry fee');
    }
    users.bind(socket, userId);
    const registrationId = nextRegistrationId();
    t.registered_users.push({ userId, registrationId });
    if (sched.startAfterRegistrationSec !== null) {
      const soon = Date.now() + sched.startAfterRegistrationSec * 1000;
      if (Date.parse(t.scheduledDate) > soon) t.scheduledDate = new Date(soon).toISOString();
    }
    state.save();
    log(`tournament ${t.id}: ${user.name} registered (${registrationId})`);
    socket.emit('playerAdded', { playerId: userId, tourneyId: t.id, registartionId: registrationId });
    return undefined;
  }

  // Sends a returning player what they need to see now.
  function resume(socket, userId, rt) {
    const entry = seatOf.get(userId);
    if (entry) {
      socket.join(entry.channel);
      const names = SEAT_ORDER[entry.t.playerType === '4' ? 4 : 2].map((c) => entry.table.seats[c])
        .map((s) => ({ playerId: s.playerId, playerName: s.name, image: s.image, winningAmount: entry.table.prize }));
      const missedStart = entry.missedStart.delete(userId);
      return { entry, names, missedStart };
    }
    if (rt && rt.advancing.some((s) => s.playerId === userId)) return { waiting: true };
    return {};
  }

  function join(socket, raw) {
    const p = parsePayload(raw);
    const registrationId = p && parseId(p.registartionId);
    const userId = p && parseId(p.userId);
    const tourneyId = p && parseId(p.tourneyId);
    if (!registrationId || !userId || !tourneyId) {
      return sendError(socket, 'Malformed join: registartionId, userId and tourneyId are required');
    }
    const found = byRegistration(registrationId);
    if (!found || found.t.id !== tourneyId || found.reg.userId !== userId) return sendError(socket, 'Registration not found');
    const { t } = found;
    if (t.status === '0') return sendError(socket, 'The tournament has not started yet');
    if (t.status !== '1') return sendError(socket, 'The tournament is over');
    const rt = runtime(t);
    if (rt.removed.has(userId)) return sendError(socket, 'You have left this tournament');
    if (rt.started) {
      const back = resume(socket, userId, rt);
      if (!back.entry && !back.waiting) return sendError(socket, 'The tournament has already started');
      users.bind(socket, userId);
      socket.emit('userJoined', { playerId: userId, token: crypto.randomBytes(16).toString('hex') });
      if (back.entry) {
        socket.emit('playerName', back.names);
        socket.emit('gameStart', back.entry.gameId);
        socket.emit('gameObject', back.entry.table.state());
      } else {
        socket.emit('waitingforPlayers', { tourneyId: t.id });
      }
      return undefined;
    }
    users.bind(socket, userId);
    if (!rt.joined.size) rt.firstJoinAt = Date.now();
    rt.joined.set(userId, registrationId);
    socket.emit('userJoined', { playerId: userId, token: crypto.randomBytes(16).toString('hex') });
    maybeStartFirstRound(t, rt);
    return undefined;
  }

  function rejoinTournament(socket, raw) {
    const p = parsePayload(raw);
    const registrationId = p && parseId(p.registartionId);
    const userId = p && parseId(p.playerId);
    received.add(socket.data.userId || userId, 'rejoins');
    if (!registrationId || !userId) return sendError(socket, 'Malformed rejoin: registartionId and playerId are required');
    const found = byRegistration(registrationId);
    if (!found || found.reg.userId !== userId) return sendError(socket, 'Registration not found');
    users.bind(socket, userId);
    const back = resume(socket, userId, runtimes.get(found.t.id));
    if (back.entry) {
      // A round that started while the player was away is introduced as at its start.
      if (back.missedStart) {
        socket.emit('playerName', back.names);
        socket.emit('gameStart', back.entry.gameId);
      }
      socket.emit('gameObject', back.entry.table.state());
    } else if (back.waiting) {
      socket.emit('waitingforPlayers', { tourneyId: found.t.id });
    } else {
      // The player's round ended while they were away: its last state tells them its outcome,
      // and the tournament's end its result.
      const last = lastTable.get(userId);
      if (last && last.tourneyId === found.t.id) socket.emit('gameObject', last.state);
      if (found.t.status === '2') {
        socket.emit('tournamentStatus', { id: found.t.id, ...(found.t.winnerId ? { winnerId: found.t.winnerId } : {}) });
      }
    }
    return undefined;
  }

  function removePlayer(socket, raw, ack) {
    const reply = (body) => typeof ack === 'function' && ack(body);
    const p = parsePayload(raw);
    const registrationId = p && parseId(p.registartionId);
    const found = registrationId && byRegistration(registrationId);
    if (!found) {
      sendError(socket, registrationId ? 'Registration not found' : 'Malformed removePlayer: registartionId is required');
      reply({ success: false });
      return;
    }
    const userId = found.reg.userId;
    received.add(socket.data.userId || userId, 'removals');
    if (socket.data.userId && socket.data.userId !== userId) {
      sendError(socket, 'That registration is not yours');
      reply({ success: false });
      return;
    }
    const rt = runtimes.get(found.t.id);
    if (rt) {
      if (!rt.started) {
        rt.joined.delete(userId);
      } else {
        rt.removed.add(userId);
        const entry = seatOf.get(userId);
        if (entry) {
          seatOf.delete(userId);
          users.leave(userId, entry.channel);
          entry.table.leave(userId);
        }
      }
    }
    reply({ success: true });
    socket.emit('removePlayer', { registartionId: registrationId });
  }

  const tableOfUser = (userId) => (seatOf.get(userId) || {}).table || null;

  io.on('connection', (socket) => {
    attachTableEvents(socket, {
      tableById: (id) => (tables.get(id) || {}).table || null,
      tableOfUser,
      error: sendError,
      emojis: () => loadEmojis(state, DEFAULT_EMOJIS),
      received,
      log,
    });
    const guard = guarded(socket, 'tournament', sendError, log);
    guard('getTourneyList', () => socket.emit('tourneyList', tourneyList()));
    guard('registerTournament', (raw) => register(socket, raw));
    guard('joinTournament', (raw) => join(socket, raw));
    guard('rejoinTournament', (raw) => rejoinTournament(socket, raw));
    guard('removePlayer', (raw, ack) => removePlayer(socket, raw, ack));
    socket.on('disconnect', () => users.unbind(socket));
  });

  list();
  const ticker = setInterval(() => {
    try {
      tick();
    } catch (err) {
      log(`tournament: schedule failed: ${err.stack || err}`);
    }
  }, sched.tickMs);

  function reset() {
    for (const entry of tables.values()) entry.table.stop();
    for (const rt of runtimes.values()) clearTimeout(rt.pauseTimer);
    tables.clear();
    runtimes.clear();
    seatOf.clear();
    lastTable.clear();
    dice.clear();
  }

  return serverHandle({
    srv, io, users, dice, received, reset, onClose: () => clearInterval(ticker), tableOfUser,
  });
}

module.exports = { createTournamentServer, seedTournaments };
