'use strict';
const express = require('express');
const { ApiError, ok, fail, route, bodyOf } = require('./http');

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
    if (!Number.isFinite(seconds) || seconds <= 0 || seconds > 600) throw new ApiError(400, 'seconds must be between 0 and 600');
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

  // What the game servers received from one user's sockets: rolls, token moves and rejoins,
  // and how many of the rolls and moves the table refused, summed over both servers.
  r.get('/received', route((req, res) => {
    const userId = userIdOf({ userId: req.query.userId });
    const total = { rolls: 0, moves: 0, rejoins: 0, refused: 0 };
    const servedBy = each((s) => {
      const got = s.receivedFrom(userId);
      for (const k of Object.keys(total)) total[k] += got[k];
    });
    ok(res, { userId: String(userId), ...total, servers: servedBy });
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
