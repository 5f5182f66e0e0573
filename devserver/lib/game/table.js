'use strict';
// One running match: the rules plus the turn and match clocks, the bots and
// the table state in its wire form. Shared by the match and the tournament
// server; the servers own the sockets and hand in an emit function.

const rules = require('./rules');

function mmss(seconds) {
  const s = Math.max(0, Math.ceil(seconds));
  return `${String(Math.floor(s / 60)).padStart(2, '0')}:${String(s % 60).padStart(2, '0')}`;
}

class Table {
  // seats: four entries, null or { playerId (text), name, image, isBot, userId }
  // timings: { idleTimeoutMs, timeLimitSec, botDelayMs }
  constructor({ gameId, mode, seats, prize = 0, timings, dice, emit, onEnd = () => {}, log = () => {} }) {
    this.gameId = String(gameId);
    this.mode = mode;
    this.seats = seats;
    this.prize = prize;
    this.timings = timings;
    this.dice = dice;
    this.emit = emit;
    this.onEnd = onEnd;
    this.log = log;
    this.game = rules.createGame({ mode, seats: seats.map(Boolean) });
    this.turnTimer = null;
    this.botImmediate = null;
    this.clockTimer = null;
    this.limitTimer = null;
    this.startedAt = 0;
    this.ended = false;
    this.stopped = false;
    this.hurried = new Map(); // color -> turns whose clock runs out at once (admin hook)
    this.afterLastState = null; // runs between the last state and the end (admin hook)
  }

  start() {
    this.startedAt = Date.now();
    const limitMs = this.timings.timeLimitSec * 1000;
    this.clockTimer = setInterval(this.guarded(() => this.emit('GAME_TIME_LEFT', mmss(this.secondsLeft()))), 1000);
    this.limitTimer = setTimeout(this.guarded(() => {
      this.log(`table ${this.gameId}: time is up`);
      rules.finishAtTimeLimit(this.game);
      this.changed();
    }), limitMs);
    this.changed();
  }

  secondsLeft() {
    const elapsed = this.startedAt ? (Date.now() - this.startedAt) / 1000 : 0;
    return Math.max(0, this.timings.timeLimitSec - elapsed);
  }

  colorOf(playerId) {
    const id = String(playerId);
    return this.seats.findIndex((s) => s && s.playerId === id);
  }

  hasPlayer(playerId) {
    return this.colorOf(playerId) >= 0;
  }

  humans() {
    return this.seats.filter((s) => s && !s.isBot);
  }

  // Checks that the request comes from the player on turn.
  onTurn(playerId) {
    if (this.ended || this.stopped) return { ok: false, invalid: true, error: 'The game is over' };
    const color = this.colorOf(playerId);
    if (color < 0) return { ok: false, error: 'You are not at this table' };
    if (color !== this.game.turn) return { ok: false, invalid: true, error: 'Not your turn' };
    return { ok: true, color };
  }

  roll(playerId) {
    const check = this.onTurn(playerId);
    if (!check.ok) return check;
    if (this.game.waitingForMove) return { ok: false, invalid: true, error: 'Pick a token first' };
    const value = this.dice.next(this.seats[check.color].playerId);
    const result = rules.applyRoll(this.game, value);
    if (!result.ok) return { ok: false, invalid: true, error: result.error };
    this.emit('animateDice', value);
    this.changed();
    return { ok: true, value };
  }

  move(playerId, pos, number) {
    const check = this.onTurn(playerId);
    if (!check.ok) return check;
    const result = rules.applyMove(this.game, pos, number);
    if (!result.ok) return { ok: false, invalid: true, error: result.error };
    this.changed();
    return { ok: true };
  }

  skip(playerId) {
    const check = this.onTurn(playerId);
    if (!check.ok) return check;
    rules.skipTurn(this.game);
    this.changed();
    return { ok: true };
  }

  // The player left or was taken out; they forfeit.
  leave(playerId) {
    const color = this.colorOf(playerId);
    if (color < 0 || this.ended || this.stopped) return false;
    if (!rules.removePlayer(this.game, color)) return false;
    this.changed();
    return true;
  }

  stop() {
    this.stopped = true;
    this.clearTimers();
  }

  // Test hooks (admin): the match ends now with `winnerColor` as the winner, as the time limit
  // would end it; `hooks.beforeLastState` runs right before the last state goes out and
  // `hooks.afterLastState` right after it, before the end ("gameCompleted").
  forceEnd(winnerColor, hooks = {}) {
    if (this.ended || this.stopped) return false;
    const p = this.game.players[winnerColor];
    if (!p || p.left) return false;
    this.clearTurnTimer();
    rules.finish(this.game, winnerColor);
    if (hooks.beforeLastState) hooks.beforeLastState();
    this.afterLastState = hooks.afterLastState || null;
    this.changed();
    return true;
  }

  // The next `turns` turns of `color` time out at once, as an idle player's do.
  hurry(color, turns) {
    if (this.ended || this.stopped || !this.game.players[color]) return false;
    this.hurried.set(color, turns);
    if (this.game.turn === color) this.arm();
    return true;
  }

  clearTimers() {
    this.clearTurnTimer();
    clearInterval(this.clockTimer);
    clearTimeout(this.limitTimer);
  }

  clearTurnTimer() {
    clearTimeout(this.turnTimer);
    clearImmediate(this.botImmediate);
    this.turnTimer = null;
    this.botImmediate = null;
  }

  changed() {
    if (this.stopped || this.ended) return;
    this.emit('gameObject', this.state());
    if (this.game.over) {
      if (this.afterLastState) this.afterLastState();
      this.ended = true;
      this.clearTimers();
      const color = this.game.winners.length ? this.game.winners[0] : -1;
      this.onEnd({ winnerColor: color, winner: color >= 0 ? this.seats[color] : null, table: this });
      return;
    }
    this.arm();
  }

  // Starts whatever the player on turn has to do next: a bot's action, or
  // the turn clock of a human.
  arm() {
    this.clearTurnTimer();
    const seat = this.seats[this.game.turn];
    if (seat.isBot) {
      const humansWatching = this.humans().some((s) => !this.game.players[this.colorOf(s.playerId)].left);
      const delay = humansWatching ? this.timings.botDelayMs : 0;
      const act = this.guarded(() => this.botAct(seat));
      if (delay > 0) this.turnTimer = setTimeout(act, delay);
      else this.botImmediate = setImmediate(act);
      return;
    }
    const hurried = this.hurried.get(this.game.turn) || 0;
    if (hurried > 0) this.hurried.set(this.game.turn, hurried - 1);
    this.turnTimer = setTimeout(this.guarded(() => {
      this.turnTimer = null;
      const result = rules.missTurn(this.game);
      this.log(`table ${this.gameId}: ${seat.name} missed a turn${result.removed ? ' and was removed' : ''}`);
      this.changed();
    }), hurried > 0 ? 0 : this.timings.idleTimeoutMs);
  }

  // Timer callbacks: a fault is logged, and the table stops instead of the process.
  guarded(fn) {
    return () => {
      try {
        fn();
      } catch (err) {
        this.log(`table ${this.gameId}: ${err.stack || err}`);
        this.stop();
      }
    };
  }

  botAct(seat) {
    this.turnTimer = null;
    this.botImmediate = null;
    if (this.stopped || this.ended) return;
    if (!this.game.waitingForMove) {
      this.roll(seat.playerId);
      return;
    }
    const choice = rules.botChoice(this.game);
    if (choice) this.move(seat.playerId, choice.pos, choice.number);
    else this.skip(seat.playerId);
  }

  // The table state ("gameObject") exactly as the clients read it.
  state() {
    const g = this.game;
    const posiblePos = [];
    const posiblePosDest = [];
    if (g.waitingForMove) {
      const seen = new Set();
      for (const m of rules.legalMoves(g)) {
        const key = `${m.from}>${m.to}`;
        if (seen.has(key)) continue;
        seen.add(key);
        posiblePos.push(m.from);
        posiblePosDest.push(m.to);
      }
    }
    const players = g.players.map((p, color) => {
      if (!p) return null;
      const seat = this.seats[color];
      const out = {
        playerId: seat.playerId,
        playerName: seat.name,
        color: rules.COLORS[color],
        status: p.left ? '1' : '0',
        stats: { knockouts: p.knockouts, chipsLost: p.chipsLost, totalDistance: rules.totalDistance(p) },
        chips: p.chips.map((distance, token) => ({ pos: rules.positionOf(color, token, distance), distance })),
        turnsIdle: p.turnsIdle,
      };
      if (p.fromSix && p.pending.length) out.preservedMoves = [...p.pending];
      return out;
    });
    return {
      gameId: this.gameId,
      playerTurn: g.turn,
      waitingForMove: g.waitingForMove,
      posiblePos,
      posiblePosDest,
      throwsLeft: g.throwsLeft,
      winners: [...g.winners],
      players,
      counter: String(Math.ceil(this.secondsLeft())),
      info: { winnigAmount: this.prize },
      idleTimeout: String(this.timings.idleTimeoutMs),
    };
  }
}

module.exports = { Table, mmss };
