'use strict';
const express = require('express');
const { ApiError, ok, fail, route, bodyOf } = require('./http');
const { walletView } = require('./views');

const DROP_MOMENTS = new Set(['before-state', 'after-state', 'after-completed']);

const LOOPBACK = new Set(['127.0.0.1', '::1', '::ffff:127.0.0.1']);

function userIdOf(body) {
  const id = body.userId;
  if (!(typeof id === 'number' || (typeof id === 'string' && /^[\w-]{1,64}$/.test(id)))) {
    throw new ApiError(400, 'userId is required');
  }
  return id;
}

// Test hooks, mounted only with --admin: they forward to both game servers.
function adminRoutes({ state, servers, log }) {
  const r = express.Router();
  const each = (fn) => {
    const done = [];
    for (const [name, s] of Object.entries(servers)) {
      if (s) {
        fn(s);
        done.push(name);
      }
    }
    return done;
  };

  r.use((req, res, next) => {
    if (!LOOPBACK.has(req.socket.remoteAddress)) return fail(res, 403, 'Admin hooks answer only on this machine');
    return next();
  });

  r.post('/drop-user', route((req, res) => {
    const userId = userIdOf(bodyOf(req));
    const servedBy = each((s) => s.dropUser(userId));
    log(`admin: dropped the sockets of user ${userId}`);
    ok(res, { message: `Dropped the sockets of user ${userId}`, servers: servedBy });
  }));

  r.post('/pause-accept', route((req, res) => {
    const seconds = Number(bodyOf(req).seconds);
    // 0 ends a pause at once.
    if (!Number.isFinite(seconds) || seconds < 0 || seconds > 600) throw new ApiError(400, 'seconds must be between 0 and 600');
    const servedBy = each((s) => s.pauseAccept(seconds));
    log(`admin: refusing new game connections for ${seconds} s`);
    ok(res, { message: `New connections refused for ${seconds} s`, servers: servedBy });
  }));

  r.post('/next-dice', route((req, res) => {
    const body = bodyOf(req);
    const userId = userIdOf(body);
    const values = body.values;
    if (!Array.isArray(values) || values.length === 0 || values.length > 100 ||
        !values.every((v) => Number.isInteger(v) && v >= 1 && v <= 6)) {
      throw new ApiError(400, 'values must be a list of 1 to 100 dice values from 1 to 6');
    }
    const servedBy = each((s) => s.setNextDice(userId, values));
    ok(res, { message: `Next dice of user ${userId} set`, servers: servedBy });
  }));

  // What the game servers received from one user's sockets: rolls, token moves, rejoins and
  // removals, and how many of the rolls and moves the table refused, summed over both servers
  // and per server.
  r.get('/received', route((req, res) => {
    const userId = userIdOf({ userId: req.query.userId });
    const total = { rolls: 0, moves: 0, rejoins: 0, refused: 0, removals: 0 };
    const byServer = {};
    for (const [name, s] of Object.entries(servers)) {
      if (!s) continue;
      const got = { ...total, ...s.receivedFrom(userId) };
      for (const k of Object.keys(got)) got[k] = Number(got[k]) || 0;
      for (const k of Object.keys(total)) total[k] += got[k];
      byServer[name] = got;
    }
    ok(res, { userId: String(userId), ...total, servers: Object.keys(byServer), byServer });
  }));

  // The match or tournament round the user sits at ends now, won by `winnerId` (any player at
  // that table, bots too); `drop` also cuts the user's connections at that moment of the end.
  r.post('/end-match', route((req, res) => {
    const body = bodyOf(req);
    const userId = userIdOf(body);
    const winnerId = userIdOf({ userId: body.winnerId });
    const drop = body.drop === undefined || body.drop === null ? null : body.drop;
    if (drop !== null && !DROP_MOMENTS.has(drop)) {
      throw new ApiError(400, `drop must be one of ${[...DROP_MOMENTS].join(', ')}`);
    }
    const servedBy = [];
    each((s) => { if (s.endMatch(userId, { winnerId, drop })) servedBy.push(s); });
    if (!servedBy.length) throw new ApiError(404, `User ${userId} is at no running table that ${winnerId} plays at`);
    log(`admin: the match of user ${userId} ended, won by ${winnerId}${drop ? `, dropped ${drop}` : ''}`);
    ok(res, { message: 'Match ended' });
  }));

  // A player at the user's table (a bot too) leaves it.
  r.post('/leave-seat', route((req, res) => {
    const body = bodyOf(req);
    const userId = userIdOf(body);
    const playerId = userIdOf({ userId: body.playerId });
    let done = false;
    each((s) => { done = s.leaveSeat(userId, playerId) || done; });
    if (!done) throw new ApiError(404, `Player ${playerId} is not playing at the table of user ${userId}`);
    ok(res, { message: `Player ${playerId} left` });
  }));

  // The user's next `turns` turns time out at once, as an idle player's do.
  r.post('/expire-turns', route((req, res) => {
    const body = bodyOf(req);
    const userId = userIdOf(body);
    const turns = Number(body.turns);
    if (!Number.isInteger(turns) || turns < 1 || turns > 10) throw new ApiError(400, 'turns must be 1 to 10');
    let done = false;
    each((s) => { done = s.expireTurns(userId, turns) || done; });
    if (!done) throw new ApiError(404, `User ${userId} is at no running table`);
    ok(res, { message: `The next ${turns} turns of user ${userId} time out` });
  }));

  // The table the user sits at, as its state, from the server it runs on.
  r.get('/table', route((req, res) => {
    const userId = userIdOf({ userId: req.query.userId });
    let table = null;
    each((s) => { table = table || s.tableState(userId); });
    if (!table) throw new ApiError(404, `User ${userId} is at no running table`);
    ok(res, table);
  }));

  // The user's balances as the server keeps them.
  r.get('/balances', route((req, res) => {
    const userId = userIdOf({ userId: req.query.userId });
    const user = state.userById(userId);
    if (!user) throw new ApiError(404, 'No such user');
    ok(res, walletView(user));
  }));

  r.post('/reset', route((req, res) => {
    const servedBy = each((s) => s.reset());
    state.reset();
    log('admin: all state reset to the seed');
    ok(res, { message: 'All state reset', servers: servedBy });
  }));

  r.use((req, res) => fail(res, 404, 'No such admin hook'));
  return r;
}

module.exports = { adminRoutes };
