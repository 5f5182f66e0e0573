'use strict';
// Helpers for the game servers' tests and for trying a server on its own:
// a small in-memory state with the same methods as the real one, and a
// Socket.IO test client that records every event.

const GAMES = [
  { id: 1, gameTypeId: '1', varientId: '1', mode: 'classic', players: 2, entryFee: 10, winningAmount: 18, timeLimitSec: 1800 },
  { id: 2, gameTypeId: '1', varientId: '3', mode: 'classic', players: 4, entryFee: 100, winningAmount: 360, timeLimitSec: 1800 },
  { id: 3, gameTypeId: '2', varientId: '1', mode: 'quick', players: 2, entryFee: 10, winningAmount: 18, timeLimitSec: 600 },
  { id: 4, gameTypeId: '2', varientId: '3', mode: 'quick', players: 4, entryFee: 100, winningAmount: 360, timeLimitSec: 600 },
  { id: 5, gameTypeId: '1', varientId: '9', mode: 'classic', players: 2, entryFee: 0, winningAmount: 0, timeLimitSec: 1800 },
];

class MemoryState {
  constructor({ users = [] } = {}) {
    this.data = {
      users: users.map((u) => ({ avatarURL: '', ...u })),
      tournaments: [],
      gameHistory: [],
      tournamentHistory: [],
      ledger: [],
    };
    this.balance = new Map(users.map((u) => [u.id, u.balance ?? 1000]));
    this.saves = 0;
  }

  save() {
    this.saves += 1;
  }

  userById(id) {
    const n = Number(id);
    return this.data.users.find((u) => u.id === n) || null;
  }

  gameById(id) {
    const g = GAMES.find((x) => x.id === Number(id));
    return g ? { ...g } : null;
  }

  move(userId, amount, type, note) {
    this.balance.set(Number(userId), (this.balance.get(Number(userId)) || 0) + amount);
    this.data.ledger.push({ userId: Number(userId), type, amount, note });
  }

  chargeEntryFee(userId, amount, note) {
    if ((this.balance.get(Number(userId)) || 0) < amount) return { ok: false, error: 'Insufficient balance' };
    this.move(userId, -amount, 'Entry Fee', note);
    return { ok: true };
  }

  creditWinnings(userId, amount, note) {
    this.move(userId, amount, 'Winning', note);
    return { ok: true };
  }

  refund(userId, amount, note) {
    this.move(userId, amount, 'Refund', note);
    return { ok: true };
  }

  recordGame(entry) {
    this.data.gameHistory.push({ at: new Date().toISOString(), ...entry });
  }

  recordTournament(entry) {
    this.data.tournamentHistory.push({ at: new Date().toISOString(), ...entry });
  }
}

// A client that keeps every event it receives, so a test can wait for the
// next one that matches without racing the server.
function testClient(port, { path = '/socket.io/socket.io/' } = {}) {
  const { io } = require('socket.io-client');
  const socket = io(`http://127.0.0.1:${port}`, { path, transports: ['websocket'], reconnection: false, forceNew: true });
  const events = [];
  const waiters = [];
  socket.onAny((event, ...args) => {
    events.push({ event, data: args[0] });
    for (const w of [...waiters]) w.check();
  });
  socket.events = events;
  socket.cursor = 0;
  // Resolves with the first matching event after the cursor (and moves the cursor past it).
  socket.next = (event, match = () => true, timeoutMs = 3000) => new Promise((resolve, reject) => {
    const w = {
      check() {
        for (let i = socket.cursor; i < events.length; i++) {
          if (events[i].event === event && match(events[i].data)) {
            socket.cursor = i + 1;
            waiters.splice(waiters.indexOf(w), 1);
            clearTimeout(w.timer);
            resolve(events[i].data);
            return;
          }
        }
      },
    };
    w.timer = setTimeout(() => {
      waiters.splice(waiters.indexOf(w), 1);
      reject(new Error(`no "${event}" within ${timeoutMs} ms; got ${events.slice(socket.cursor).map((e) => e.event).join(', ')}`));
    }, timeoutMs);
    waiters.push(w);
    w.check();
  });
  socket.ready = new Promise((resolve, reject) => {
    socket.once('connect', resolve);
    socket.once('connect_error', reject);
  });
  return socket;
}

// Plays for one user: rolls when asked, moves the first allowed token.
function autoPlay(socket, userId) {
  const me = String(userId);
  const handler = (s) => {
    const color = s.players.findIndex((p) => p && p.playerId === me);
    if (color < 0 || s.playerTurn !== color || s.winners.length) return;
    if (!s.waitingForMove && s.throwsLeft > 0) {
      socket.emit('move', { gameId: s.gameId, playerId: Number(me), pos: 92, chipsToMove: 1 });
    } else if (s.waitingForMove && s.posiblePos.length) {
      socket.emit('move', { gameId: s.gameId, playerId: me, pos: s.posiblePos[0], number: 0, chipsToMove: 1 });
    }
  };
  socket.on('gameObject', handler);
  return () => socket.off('gameObject', handler);
}

// Starts a server on a free port over an in-memory state, with a factory for
// connected test clients; everything is closed when the test ends.
async function startServer(t, create, { users, ...options }) {
  const state = new MemoryState({ users });
  const server = await create({ port: 0, state, fast: true, ...options });
  const clients = [];
  const client = async () => {
    const c = testClient(server.port);
    clients.push(c);
    await c.ready;
    return c;
  };
  t.after(async () => {
    for (const c of clients) c.close();
    await server.close();
  });
  return { state, server, client };
}

module.exports = { MemoryState, GAMES, testClient, autoPlay, startServer };
