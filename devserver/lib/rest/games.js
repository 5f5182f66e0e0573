'use strict';
const express = require('express');
const { ApiError, ok, route, text } = require('./http');
const { toPaise, toRupees, periodStart } = require('./money');

const sameId = (a, b) => String(a) === String(b);

function gameStats(state, userId) {
  const games = state.data.gameHistory.filter((g) => sameId(g.userId, userId));
  const wins = games.filter((g) => g.won).length;
  const earned = games.reduce((sum, g) => sum + (g.won ? toPaise(g.prize || 0) : 0), 0);
  // Like a grouped query: no games, no row.
  const info = games.length
    ? [{ gamePlayed: games.length, gameWon: wins, gameLost: games.length - wins, WinningAmount: toRupees(earned) }]
    : [];
  return { info, wins, lost: games.length - wins };
}

// Players ranked by what they won in the period (matches and tournaments).
function leaderboard(state, type, now = new Date()) {
  const since = type === 'all' ? new Date(0) : periodStart(type, now);
  if (!since) throw new ApiError(400, 'type must be daily, weekly or monthly');
  const rows = new Map();
  const add = (userId, prize, at) => {
    if (Date.parse(at) < since.getTime()) return;
    const user = state.userById(userId);
    if (!user) return;
    const row = rows.get(user.id) || { userId: user.id, name: user.name, avatarURL: user.avatarURL, amount: 0, gamePlayed: 0 };
    row.amount += toPaise(prize || 0);
    row.gamePlayed += 1;
    rows.set(user.id, row);
  };
  for (const g of state.data.gameHistory) add(g.userId, g.won ? g.prize : 0, g.at);
  for (const t of state.data.tournamentHistory) add(t.userId, t.prize, t.at);
  return [...rows.values()]
    .sort((a, b) => b.amount - a.amount || b.gamePlayed - a.gamePlayed || a.userId - b.userId)
    .slice(0, 50)
    .map((row, i) => ({ rank: i + 1, ...row, amount: toRupees(row.amount) }));
}

function gameView(state, game) {
  const type = state.data.gameTypes.find((t) => sameId(t.id, game.gameTypeId));
  const variant = state.data.variants.find((v) => sameId(v.id, game.varientId));
  return {
    ...game,
    game_type: type ? { id: type.id, name: type.name } : null,
    varient: variant ? { id: variant.id, value: variant.value } : null,
  };
}

function tournamentView(t) {
  return { ...t, registered_users: Array.isArray(t.registered_users) ? t.registered_users : [] };
}

function registeredBy(t, userId) {
  return Array.isArray(t.registered_users) && t.registered_users.some((r) => sameId(r.userId, userId));
}

// Catalogue, histories, boards and the lobby. `auth` is the token check,
// applied per route because most of the catalogue is public.
function gameRoutes({ state, servers, auth }) {
  const r = express.Router();

  r.get('/game/type', (req, res) => ok(res, state.data.gameTypes));
  r.get('/game/varient', (req, res) => ok(res, state.data.variants));

  r.get('/game', route((req, res) => {
    const type = text(req.query, 'type', { max: 16 });
    const varient = text(req.query, 'varient', { max: 16 });
    const games = state.data.games
      .filter((g) => g.status === '1')
      .filter((g) => !type || g.gameTypeId === type)
      .filter((g) => !varient || g.varientId === varient)
      .map((g) => gameView(state, g));
    ok(res, games);
  }));

  r.get('/getGame', route((req, res) => {
    const id = text(req.query, 'gameId', { max: 16 }) || text(req.query, 'id', { max: 16 });
    const game = id ? state.gameById(id) : null;
    if (!game) throw new ApiError(404, 'Game not found');
    ok(res, gameView(state, game));
  }));

  r.get('/game/history', auth, (req, res) => {
    const rows = state.data.gameHistory
      .map((g, i) => ({ g, i }))
      .filter(({ g }) => sameId(g.userId, req.user.id))
      .reverse()
      .map(({ g, i }) => {
        const game = state.gameById(g.gameId);
        const view = game ? gameView(state, game) : null;
        return {
          id: i + 1,
          gameId: g.gameId,
          betAmount: g.entryFee,
          winAmount: g.won ? g.prize : 0,
          result: g.won ? 'Won' : 'Lost',
          opponents: g.opponents || [],
          createdAt: g.at,
          game: {
            id: g.gameId,
            players: view ? view.players : null,
            mode: g.mode,
            game_type: view && view.game_type ? view.game_type : { id: null, name: g.mode === 'quick' ? 'QUICK LUDO' : 'CLASSIC LUDO' },
          },
        };
      });
    ok(res, rows);
  });

  r.get('/game/tournament-history', auth, route((req, res) => {
    const asked = text(req.query, 'userId', { max: 16 });
    if (asked && !sameId(asked, req.user.id)) throw new ApiError(403, 'You can only see your own history');
    const rows = state.data.tournamentHistory
      .map((h, i) => ({ h, i }))
      .filter(({ h }) => sameId(h.userId, req.user.id))
      .reverse()
      .map(({ h, i }) => {
        const t = state.data.tournaments.find((x) => sameId(x.id, h.tournamentId)) || {};
        const winnerId = t.winnerId ?? (h.rank === 1 ? req.user.id : null);
        const winner = winnerId !== null && winnerId !== undefined ? state.userById(winnerId) : null;
        return {
          id: i + 1,
          tournamentId: h.tournamentId,
          title: t.title || h.name || '',
          entryFee: t.entryFee ?? null,
          winningAmount: t.winningAmount ?? null,
          winnerId: winnerId ?? null,
          winner_name: t.winner_name || t.winnerName || (winner ? winner.name : ''),
          scheduledDate: t.scheduledDate || h.at,
          rank: h.rank,
          prize: h.prize || 0,
          createdAt: h.at,
        };
      });
    ok(res, rows);
  }));

  r.get('/game/upcomming/tournaments', (req, res) =>
    ok(res, state.data.tournaments.filter((t) => String(t.status) === '0').map(tournamentView)));
  r.get('/game/registered/tournaments', auth, (req, res) =>
    ok(res, state.data.tournaments
      .filter((t) => ['0', '1'].includes(String(t.status)) && registeredBy(t, req.user.id))
      .map(tournamentView)));
  r.get('/game/finished/tournaments', (req, res) =>
    ok(res, state.data.tournaments.filter((t) => ['2', '3'].includes(String(t.status))).map(tournamentView)));

  r.get('/game/leaderboard', route((req, res) => {
    ok(res, leaderboard(state, text(req.query, 'type', { max: 16 }) || 'all'));
  }));

  r.get('/lobby', (req, res) => ok(res, state.data.games.filter((g) => g.status === '1').map((g) => gameView(state, g))));

  r.get('/lobby/players', (req, res) => {
    const count = (s) => (s && typeof s.playerCount === 'function' ? s.playerCount() : 0);
    ok(res, { match: count(servers.match), tournament: count(servers.tournament), count: count(servers.match) + count(servers.tournament) });
  });

  // Leaving a table happens on the match server; this only acknowledges.
  r.all('/removePlayer', auth, (req, res) => ok(res, { message: 'Player removed' }));

  return r;
}

module.exports = { gameRoutes, gameStats, leaderboard };
