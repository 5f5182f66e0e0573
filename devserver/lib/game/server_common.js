'use strict';
// What the match and the tournament server share: the HTTP(S) server with
// Socket.IO on it, request parsing, the user-to-socket registry, bots, clocks.

const http = require('node:http');
const https = require('node:https');
const { Server } = require('socket.io');

const SOCKET_PATH = '/socket.io/socket.io/';

// Starts an HTTP (or HTTPS) server with Socket.IO on SOCKET_PATH. Other
// requests go to onRequest. New connections can be refused for a while
// (pauseAccept); connections already open are not touched.
async function createIoServer({ host = '127.0.0.1', port, tls = null, onRequest = null }) {
  const handler = (req, res) => {
    if (onRequest && onRequest(req, res)) return;
    res.writeHead(404, { 'Content-Type': 'application/json' });
    res.end(JSON.stringify({ success: false, message: 'Not found' }));
  };
  const server = tls ? https.createServer({ cert: tls.cert, key: tls.key }, handler) : http.createServer(handler);
  let pausedUntil = 0;
  const io = new Server(server, {
    path: SOCKET_PATH,
    allowEIO3: true,
    serveClient: false,
    cors: { origin: true },
    allowRequest: (req, callback) => {
      if (Date.now() < pausedUntil) callback('Server is not accepting connections', false);
      else callback(null, true);
    },
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve();
    });
  });
  return {
    io,
    server,
    port: server.address().port,
    pauseAccept(seconds) {
      const s = Number(seconds);
      if (!Number.isFinite(s) || s < 0) throw new Error('seconds must be a number of seconds, 0 or more');
      pausedUntil = Date.now() + s * 1000;
    },
    close() {
      return new Promise((resolve) => {
        io.close(() => resolve());
        server.closeAllConnections?.();
      });
    },
  };
}

// What createMatchServer and createTournamentServer hand back: the contract's
// test hooks over the pieces both servers have.
function serverHandle({ srv, io, users, dice, received, reset, onClose, tableOfUser }) {
  const resetAll = () => {
    reset();
    received.clear();
  };
  const idOf = (userId) => parseId(userId) || String(userId);
  const tableAt = (userId) => tableOfUser(idOf(userId));
  return {
    port: srv.port,
    async close() {
      if (onClose) onClose();
      resetAll();
      await srv.close();
    },
    dropUser: (userId) => users.drop(parseId(userId) || String(userId)),
    pauseAccept: (seconds) => srv.pauseAccept(seconds),
    setNextDice: (userId, values) => dice.setNext(parseId(userId) || String(userId), values),
    receivedFrom: (userId) => received.of(parseId(userId) || String(userId)),
    // The table the user sits at, as its state (null when none).
    tableState: (userId) => {
      const table = tableAt(userId);
      return table ? table.state() : null;
    },
    // Ends the user's match now, won by `winnerId`; `drop` cuts the user's connections right
    // before the last state ("before-state"), right after it ("after-state", so "gameCompleted"
    // and the result are missed) or after the end ("after-completed"). False when the user sits
    // at no running table or the winner is not playing there.
    endMatch: (userId, { winnerId, drop = null } = {}) => {
      const table = tableAt(userId);
      const color = table ? table.colorOf(idOf(winnerId)) : -1;
      if (color < 0) return false;
      const dropNow = () => users.drop(idOf(userId));
      const ended = table.forceEnd(color, {
        beforeLastState: drop === 'before-state' ? dropNow : null,
        afterLastState: drop === 'after-state' ? dropNow : null,
      });
      if (ended && drop === 'after-completed') dropNow();
      return ended;
    },
    // The seat of `playerId` (a bot's too) at the user's table leaves, as the table takes a leave.
    leaveSeat: (userId, playerId) => {
      const table = tableAt(userId);
      return Boolean(table && table.leave(idOf(playerId)));
    },
    // The user's next `turns` turns time out at once.
    expireTurns: (userId, turns) => {
      const table = tableAt(userId);
      return Boolean(table && table.hurry(table.colorOf(idOf(userId)), turns));
    },
    reset: resetAll,
    playerCount: () => io.of('/').sockets.size,
  };
}

// Registers socket handlers that log a thrown error and answer it with a
// "gameError" instead of taking the server down.
function guarded(socket, tag, sendError, log) {
  return (name, fn) => socket.on(name, (...args) => {
    try {
      fn(...args);
    } catch (err) {
      log(`${tag}: ${name} failed: ${err.stack || err}`);
      sendError(socket, 'Server error');
    }
  });
}

// Events arrive as JSON objects; some clients send the JSON text instead.
function parsePayload(payload) {
  if (typeof payload === 'string') {
    try {
      payload = JSON.parse(payload);
    } catch {
      return null;
    }
  }
  return payload && typeof payload === 'object' && !Array.isArray(payload) ? payload : null;
}

// Ids come as JSON numbers or as numeric text; both give the decimal text.
function parseId(value) {
  if (typeof value === 'number') return Number.isSafeInteger(value) && value >= 0 ? String(value) : null;
  if (typeof value === 'string' && /^\s*\d{1,15}\s*$/.test(value)) return String(Number(value.trim()));
  return null;
}

// Game ids are text, but accept a number too.
function parseText(value) {
  if (typeof value === 'string' && value.trim() !== '' && value.length <= 64) return value.trim();
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return null;
}

function toInt(value) {
  if (typeof value === 'number') return Number.isInteger(value) ? value : null;
  if (typeof value === 'string' && /^\s*-?\d{1,9}\s*$/.test(value)) return Number(value.trim());
  return null;
}

// Which sockets belong to which user (a user may be connected twice for a moment).
class UserSockets {
  constructor() {
    this.byUser = new Map();
  }

  bind(socket, userId) {
    const id = String(userId);
    if (socket.data.userId && socket.data.userId !== id) this.unbind(socket);
    socket.data.userId = id;
    if (!this.byUser.has(id)) this.byUser.set(id, new Set());
    this.byUser.get(id).add(socket);
  }

  unbind(socket) {
    const id = socket.data.userId;
    if (!id) return;
    const set = this.byUser.get(id);
    if (set) {
      set.delete(socket);
      if (!set.size) this.byUser.delete(id);
    }
  }

  of(userId) {
    return [...(this.byUser.get(String(userId)) || [])];
  }

  emit(userId, event, payload) {
    for (const s of this.of(userId)) s.emit(event, payload);
  }

  join(userId, room) {
    for (const s of this.of(userId)) s.join(room);
  }

  leave(userId, room) {
    for (const s of this.of(userId)) s.leave(room);
  }

  drop(userId) {
    const sockets = this.of(userId);
    for (const s of sockets) s.disconnect(true);
    return sockets.length;
  }
}

// How many in-match requests each user's sockets sent (rolls, token moves, rejoins, removals),
// whether the table took them or not, and how many of the rolls and moves it refused, so a
// test can hold a client's taps against what arrived.
class ReceivedCounts {
  constructor() {
    this.byUser = new Map();
  }

  add(userId, kind) {
    if (!userId) return;
    const id = String(userId);
    if (!this.byUser.has(id)) this.byUser.set(id, { rolls: 0, moves: 0, rejoins: 0, refused: 0, removals: 0 });
    this.byUser.get(id)[kind] += 1;
  }

  of(userId) {
    return { rolls: 0, moves: 0, rejoins: 0, refused: 0, removals: 0, ...this.byUser.get(String(userId)) };
  }

  clear() {
    this.byUser.clear();
  }
}

const BOT_NAMES = ['Aarav', 'Diya', 'Vivaan', 'Ananya', 'Ishaan', 'Kavya', 'Rohan', 'Meera', 'Arjun', 'Saanvi', 'Kabir', 'Riya'];

// Bots are not users; their ids are numeric text far above the user ids.
class Bots {
  constructor() {
    this.next = 0;
  }

  make() {
    const n = this.next++;
    return { playerId: String(900001 + n), name: BOT_NAMES[n % BOT_NAMES.length], image: '', isBot: true, userId: null };
  }
}

// Game ids are Unix times in seconds (text), kept unique within a server.
class GameIds {
  constructor() {
    this.last = 0;
  }

  next() {
    this.last = Math.max(Math.floor(Date.now() / 1000), this.last + 1);
    return String(this.last);
  }
}

// Clocks; "fast" makes them short for tests. `overrides` (any subset) wins.
function timingsFor({ fast, timeLimitSec, overrides = {} }) {
  const base = fast
    ? { countdownSec: 1, idleTimeoutMs: 2000, botDelayMs: 0, timeLimitSec: Math.min(timeLimitSec, 120) }
    : { countdownSec: 10, idleTimeoutMs: 30000, botDelayMs: 1000, timeLimitSec };
  return { ...base, ...overrides };
}

function loadEmojis(state, fallback) {
  const list = state && state.data && Array.isArray(state.data.emojis) ? state.data.emojis : [];
  const codes = list.map((e) => e && e.unicode_text).filter((c) => typeof c === 'string' && /^000[0-9A-F]{5}$/i.test(c));
  return (codes.length >= 12 ? codes : fallback).map((code) => ({ unicode_text: code }));
}

const DEFAULT_EMOJIS = [
  '0001F600', '0001F602', '0001F603', '0001F609', '0001F60D', '0001F60E',
  '0001F61C', '0001F621', '0001F622', '0001F62D', '0001F631', '0001F44D',
  '0001F44F', '0001F64F', '0001F389', '0001F525',
];

module.exports = {
  guarded,
  serverHandle,
  SOCKET_PATH,
  createIoServer,
  parsePayload,
  parseId,
  parseText,
  toInt,
  UserSockets,
  ReceivedCounts,
  Bots,
  GameIds,
  timingsFor,
  loadEmojis,
  DEFAULT_EMOJIS,
};
