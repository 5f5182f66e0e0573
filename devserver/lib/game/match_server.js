'use strict';
// The classic and quick match server: matching with a countdown, bots for the
// empty seats, entry fees and prizes, and the table protocol.

const crypto = require('node:crypto');
const { Table } = require('./table');
const { Dice } = require('./dice');
const { attachTableEvents } = require('./table_protocol');
const {
  createIoServer, guarded, serverHandle, parsePayload, parseId, parseText, UserSockets, ReceivedCounts, Bots, GameIds, timingsFor, loadEmojis, DEFAULT_EMOJIS,
} = require('./server_common');

// Seats in the order players are placed: two players sit opposite each other.
const SEAT_ORDER = { 2: [0, 2], 4: [0, 1, 2, 3] };

async function createMatchServer({
  host = '127.0.0.1', port = 3003, state, fast = false, seed = null, tls = null, log = () => {}, timings = {},
} = {}) {
  if (!state) throw new Error('createMatchServer needs the state');
  const users = new UserSockets();
  const received = new ReceivedCounts();
  const bots = new Bots();
  const gameIds = new GameIds();
  const dice = new Dice({ seed });
  const rooms = new Map(); // "gameId:varient" -> waiting room
  const tables = new Map(); // match id -> { table, game, humans }
  // Matches that ended, for a while: a player whose connection dropped at the end rejoins to
  // the last state and the end instead of to nothing.
  const finished = new Map(); // match id -> { state, humans, at }
  const FINISHED_KEPT_MS = 10 * 60 * 1000;
  const where = new Map(); // userId -> { room } | { match }

  const srv = await createIoServer({
    host,
    port,
    tls,
    onRequest: (req, res) => {
      const url = new URL(req.url, 'http://localhost');
      if (req.method !== 'GET' || url.pathname !== '/player-count') return false;
      res.writeHead(200, { 'Content-Type': 'application/json' });
      res.end(JSON.stringify({ success: true, count: srv ? srv.io.of('/').sockets.size : 0 }));
      return true;
    },
  });
  const io = srv.io;

  // The client shows this text as it stands inside the JSON, so it carries no quotes.
  const sendError = (socket, message) => socket.emit('gameError', String(message).replace(/["\\]/g, ''));
  const timingOf = (game) => timingsFor({ fast, timeLimitSec: game.timeLimitSec, overrides: timings });

  function playerEntry(user) {
    return {
      userId: String(user.id),
      playerId: String(user.id),
      name: user.name || user.username || `Player ${user.id}`,
      image: user.avatarURL || '',
      isBot: false,
    };
  }

  function playerNames(room, list) {
    return list.map((p) => ({ playerId: p.playerId, playerName: p.name, image: p.image, winningAmount: room.game.winningAmount }));
  }

  function countdownLeft(room) {
    return Math.max(0, Math.ceil((room.endsAt - Date.now()) / 1000));
  }

  function register(socket, raw) {
    const p = parsePayload(raw);
    const userId = p && parseId(p.userId);
    const gameId = p && parseId(p.gameId);
    if (!userId || !gameId) {
      sendError(socket, 'Malformed register: gameId and userId are required');
      return;
    }
    const user = state.userById(userId);
    if (!user) {
      sendError(socket, 'Unknown user');
      return;
    }
    const game = state.gameById(gameId);
    if (!game) {
      sendError(socket, 'Unknown game');
      return;
    }
    if (p.varient !== undefined && p.varient !== null && String(p.varient) !== String(game.varientId)) {
      sendError(socket, 'This entry fee does not belong to that game');
      return;
    }
    users.bind(socket, userId);
    const key = `${game.id}:${game.varientId}`;
    const current = where.get(userId);
    if (current && current.match) {
      sendError(socket, 'You are already playing a match');
      return;
    }
    if (current && current.room) {
      if (current.room.key !== key) {
        sendError(socket, 'You are already waiting for another game');
        return;
      }
      // The same registration again (a second connection): answer it again, charge nothing.
      const me = current.room.players.find((x) => x.userId === userId);
      socket.join(current.room.channel);
      socket.emit('playerAdded', { playerId: me.playerId, token: me.token });
      socket.emit('playerName', playerNames(current.room, current.room.players));
      socket.emit('countdown', { countDown: countdownLeft(current.room) });
      return;
    }
    if (game.entryFee > 0) {
      const charged = state.chargeEntryFee(user.id, game.entryFee, `Entry fee, game ${game.id}`);
      if (!charged || !charged.ok) {
        sendError(socket, (charged && charged.error) || 'Could not take the entry fee');
        return;
      }
    }
    let room = rooms.get(key);
    if (!room) {
      const t = timingOf(game);
      room = { key, game, players: [], channel: `wait:${key}:${crypto.randomBytes(4).toString('hex')}`, endsAt: Date.now() + t.countdownSec * 1000 };
      room.timer = setTimeout(() => startMatch(room), t.countdownSec * 1000);
      rooms.set(key, room);
    }
    const entry = { ...playerEntry(user), token: crypto.randomBytes(16).toString('hex') };
    room.players.push(entry);
    where.set(userId, { room });
    users.join(userId, room.channel);
    log(`match: ${entry.name} waits for game ${game.id} (${room.players.length}/${game.players})`);
    socket.emit('playerAdded', { playerId: entry.playerId, token: entry.token });
    io.to(room.channel).emit('playerName', playerNames(room, room.players));
    socket.emit('countdown', { countDown: countdownLeft(room) });
    if (room.players.length >= game.players) startMatch(room);
  }

  function leaveRoom(userId, room, why) {
    const i = room.players.findIndex((x) => x.userId === userId);
    if (i < 0) return;
    room.players.splice(i, 1);
    where.delete(userId);
    users.leave(userId, room.channel);
    if (room.game.entryFee > 0) state.refund(Number(userId), room.game.entryFee, `Refund, game ${room.game.id}: ${why}`);
    if (!room.players.length) {
      clearTimeout(room.timer);
      rooms.delete(room.key);
    } else {
      io.to(room.channel).emit('playerName', playerNames(room, room.players));
    }
  }

  function startMatch(room) {
    clearTimeout(room.timer);
    if (rooms.get(room.key) !== room) return;
    rooms.delete(room.key);
    const { game } = room;
    const order = SEAT_ORDER[game.players] || SEAT_ORDER[2];
    const seats = [null, null, null, null];
    const placed = room.players.slice(0, order.length);
    order.forEach((color, i) => {
      seats[color] = placed[i] || bots.make();
    });
    const matchId = gameIds.next();
    const channel = `game:${matchId}`;
    const t = timingOf(game);
    const entry = { game, channel, humans: placed.map((x) => x.userId) };
    entry.table = new Table({
      gameId: matchId,
      mode: game.mode,
      seats,
      prize: game.winningAmount,
      timings: t,
      dice: dice.forTable(),
      emit: (event, payload) => io.to(channel).emit(event, payload),
      onEnd: (result) => endMatch(matchId, entry, result),
      log,
    });
    tables.set(matchId, entry);
    for (const x of placed) {
      where.set(x.userId, { match: entry });
      users.leave(x.userId, room.channel);
      users.join(x.userId, channel);
    }
    log(`match ${matchId}: ${game.mode}, ${seats.filter(Boolean).map((s) => s.name).join(', ')}`);
    const everyone = order.map((c) => seats[c]);
    io.to(channel).emit('playerName', playerNames(room, everyone));
    io.to(channel).emit('gameStart', matchId);
    entry.table.start();
  }

  function endMatch(matchId, entry, { winner }) {
    const { game, table } = entry;
    io.to(entry.channel).emit('gameCompleted', { gameId: matchId });
    log(`match ${matchId}: won by ${winner ? winner.name : 'nobody'}`);
    const names = table.seats.filter(Boolean).map((s) => s.name);
    for (const userId of entry.humans) {
      const won = Boolean(winner && !winner.isBot && winner.userId === userId);
      const me = table.seats.find((s) => s && s.userId === userId);
      if (won && game.winningAmount > 0) state.creditWinnings(Number(userId), game.winningAmount, `Won game ${game.id}, room ${matchId}`);
      state.recordGame({
        userId: Number(userId),
        gameId: game.id,
        matchId,
        mode: game.mode,
        entryFee: game.entryFee,
        won,
        prize: won ? game.winningAmount : 0,
        opponents: names.filter((n) => n !== me.name),
      });
      const w = where.get(userId);
      if (w && w.match === entry) where.delete(userId);
    }
    tables.delete(matchId);
    const now = Date.now();
    for (const [id, f] of finished) if (now - f.at > FINISHED_KEPT_MS) finished.delete(id);
    finished.set(matchId, { state: table.state(), humans: entry.humans, at: now });
  }

  function removePlayer(socket, raw, ack) {
    const p = parsePayload(raw) || {};
    const userId = parseId(p.userid) || parseId(p.userId) || socket.data.userId;
    const reply = (body) => typeof ack === 'function' && ack(body);
    if (!userId) {
      sendError(socket, 'Malformed removePlayer: userid is required');
      reply({ success: false, message: 'userid is required' });
      return;
    }
    if (socket.data.userId && socket.data.userId !== userId) {
      sendError(socket, 'That player is not yours');
      reply({ success: false, message: 'That player is not yours' });
      return;
    }
    received.add(socket.data.userId || userId, 'removals');
    const w = where.get(userId);
    if (w && w.room) leaveRoom(userId, w.room, 'left before the start');
    if (w && w.match) {
      // The leaver hears no more of the table: the answer is the last thing they get.
      where.delete(userId);
      users.leave(userId, w.match.channel);
    }
    reply({ success: true });
    socket.emit('removePlayer', { userid: userId });
    if (w && w.match) w.match.table.leave(userId);
  }

  function rejoin(socket, raw) {
    const p = parsePayload(raw);
    const userId = p && parseId(p.playerId);
    received.add(socket.data.userId || userId, 'rejoins');
    const gameId = p && parseText(p.gameId);
    if (!userId || !gameId) {
      sendError(socket, 'Malformed rejoin: playerId and gameId are required');
      return;
    }
    const entry = tables.get(gameId);
    const done = entry ? null : finished.get(gameId);
    if (done && done.humans.includes(userId)) {
      // The match ended while the player was away: its last state (with the winner) and its end.
      users.bind(socket, userId);
      socket.emit('gameObject', done.state);
      socket.emit('gameCompleted', { gameId });
      return;
    }
    if (!entry || !entry.table.hasPlayer(userId) || entry.table.seats[entry.table.colorOf(userId)].isBot) {
      sendError(socket, 'Game not found');
      return;
    }
    if (entry.table.game.players[entry.table.colorOf(userId)].left) {
      sendError(socket, 'You have left this game');
      return;
    }
    users.bind(socket, userId);
    socket.join(entry.channel);
    socket.emit('gameObject', entry.table.state());
  }

  const tableOfUser = (userId) => {
    const w = where.get(userId);
    return w && w.match ? w.match.table : null;
  };

  io.on('connection', (socket) => {
    attachTableEvents(socket, {
      tableById: (id) => (tables.get(id) || {}).table || null,
      tableOfUser,
      error: sendError,
      emojis: () => loadEmojis(state, DEFAULT_EMOJIS),
      received,
      log,
    });
    const guard = guarded(socket, 'match', sendError, log);
    guard('register', (raw) => register(socket, raw));
    guard('removePlayer', (raw, ack) => removePlayer(socket, raw, ack));
    guard('rejoin', (raw) => rejoin(socket, raw));
    socket.on('disconnect', () => {
      const userId = socket.data.userId;
      users.unbind(socket);
      if (!userId || users.of(userId).length) return;
      // A player who drops while waiting is taken out and refunded; in a
      // running match the seat is kept for a rejoin.
      const w = where.get(userId);
      if (w && w.room) leaveRoom(userId, w.room, 'disconnected before the start');
    });
  });

  function reset() {
    for (const room of rooms.values()) clearTimeout(room.timer);
    for (const { table } of tables.values()) table.stop();
    rooms.clear();
    tables.clear();
    finished.clear();
    where.clear();
    dice.clear();
  }

  return serverHandle({ srv, io, users, dice, received, reset, tableOfUser });
}

module.exports = { createMatchServer };
