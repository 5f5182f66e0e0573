'use strict';
// The Ludo rules, with no sockets and no timers: a game is a plain object that
// these functions change. The table engine (table.js) adds clocks, dice and
// the wire format on top.
//
// A token is kept as its "distance" along its colour's walk: 0 yard, 1 start
// cell, 51 last ring cell, 52-56 home column, 57 home. Positions (the cell
// numbers the client draws) are derived from it.

const COLORS = ['red', 'yellow', 'green', 'blue'];
const ROLL_POS = 92; // a "move" at this position asks for a roll
const HOME = 57;
const LAST_RING = 51;
const SAFE_DISTANCES = new Set([1, 9, 14, 22, 27, 35, 40, 48]);
const MAX_IDLE_TURNS = 3;
const TOKENS_HOME_TO_WIN = { classic: 4, quick: 2 };

function startCell(color) {
  return 16 + 13 * color;
}

// Ring cell of a colour's distance 1..51.
function ringCell(color, distance) {
  return 16 + ((13 * color + distance - 1) % 52);
}

function positionOf(color, token, distance) {
  if (distance <= 0) return 4 * color + token;
  if (distance <= LAST_RING) return ringCell(color, distance);
  return 68 + 6 * color + (distance - 52); // home column 52-56, home 57
}

function isSafeDistance(distance) {
  return SAFE_DISTANCES.has(distance);
}

// seats: four entries, true for a seated player.
function createGame({ mode = 'classic', seats }) {
  if (mode !== 'classic' && mode !== 'quick') throw new Error(`unknown mode ${mode}`);
  const startDistance = mode === 'quick' ? 1 : 0;
  const players = seats.map((seated, color) => seated
    ? {
        color,
        chips: [startDistance, startDistance, startDistance, startDistance],
        left: false,
        knockouts: 0,
        chipsLost: 0,
        turnsIdle: 0,
        pending: [], // dice values of the current turn still to be used
        fromSix: false, // the values came from a run of sixes (shown as "preservedMoves")
      }
    : null);
  const game = {
    mode,
    players,
    turn: -1,
    waitingForMove: false,
    throwsLeft: 0,
    sixes: 0,
    lastRoll: 0,
    winners: [],
    over: false,
  };
  const first = players.findIndex((p) => p);
  if (first < 0) throw new Error('a game needs at least one player');
  beginTurn(game, first);
  return game;
}

function activeColors(game) {
  return game.players.filter((p) => p && !p.left).map((p) => p.color);
}

function totalDistance(player) {
  return player.chips.reduce((sum, d) => sum + d, 0);
}

function tokensHome(player) {
  return player.chips.filter((d) => d === HOME).length;
}

function beginTurn(game, color) {
  game.turn = color;
  game.waitingForMove = false;
  game.throwsLeft = 1;
  game.sixes = 0;
}

function clearPending(player) {
  player.pending = [];
  player.fromSix = false;
}

function passTurn(game) {
  if (game.over) return;
  const current = game.players[game.turn];
  if (current) clearPending(current);
  if (decideIfOneLeft(game)) return;
  for (let step = 1; step <= 4; step++) {
    const c = (game.turn + step) % 4;
    const p = game.players[c];
    if (p && !p.left) {
      beginTurn(game, c);
      return;
    }
  }
}

// Where a token would land with a value, or null when it cannot move.
function destination(game, color, token, value) {
  const d = game.players[color].chips[token];
  if (d === 0) return value === 6 ? 1 : null;
  if (d >= HOME) return null;
  return d + value <= HOME ? d + value : null;
}

// Every legal (token, value) pair for the player on turn with their pending values.
function legalMoves(game, color = game.turn) {
  const player = game.players[color];
  if (!player || player.left) return [];
  const moves = [];
  const values = [...new Set(player.pending)];
  for (let token = 0; token < 4; token++) {
    for (const value of values) {
      const to = destination(game, color, token, value);
      if (to === null) continue;
      moves.push({
        token,
        value,
        fromDistance: player.chips[token],
        toDistance: to,
        from: positionOf(color, token, player.chips[token]),
        to: positionOf(color, token, to),
        captures: captureVictim(game, color, to) !== null,
      });
    }
  }
  return moves;
}

// The lone opponent token a token landing on a distance would capture.
function captureVictim(game, color, distance) {
  if (distance < 1 || distance > LAST_RING || isSafeDistance(distance)) return null;
  const cell = ringCell(color, distance);
  const found = [];
  for (const other of game.players) {
    if (!other || other.color === color || other.left) continue;
    other.chips.forEach((d, token) => {
      if (d >= 1 && d <= LAST_RING && ringCell(other.color, d) === cell) found.push({ color: other.color, token });
    });
  }
  return found.length === 1 ? found[0] : null;
}

// After a roll or a move: keep the values while some token can use one, then
// let the player roll again if they earned a throw, else pass the turn.
function settle(game) {
  const player = game.players[game.turn];
  if (player.pending.length && legalMoves(game).length === 0) clearPending(player);
  if (player.pending.length) {
    game.waitingForMove = true;
    return;
  }
  player.fromSix = false;
  game.waitingForMove = false;
  if (game.throwsLeft > 0) {
    game.sixes = 0;
    return;
  }
  passTurn(game);
}

// The player on turn rolled `value`. Returns what happened.
function applyRoll(game, value) {
  if (game.over) return { ok: false, error: 'The game is over' };
  if (!Number.isInteger(value) || value < 1 || value > 6) throw new Error(`bad dice value ${value}`);
  if (game.waitingForMove || game.throwsLeft <= 0) return { ok: false, error: 'Pick a token first' };
  const player = game.players[game.turn];
  player.turnsIdle = 0;
  game.lastRoll = value;
  game.throwsLeft -= 1;
  if (value === 6) {
    game.sixes += 1;
    if (game.sixes === 3) {
      passTurn(game);
      return { ok: true, forfeited: true };
    }
    player.pending.push(6);
    player.fromSix = true;
    game.throwsLeft += 1;
    return { ok: true, again: true };
  }
  game.sixes = 0;
  player.pending.push(value);
  settle(game);
  return { ok: true };
}

// The player on turn moves the token standing at `pos` with `number`
// (0: the single value held, or the first value that token can use).
function applyMove(game, pos, number) {
  if (game.over) return { ok: false, error: 'The game is over' };
  if (!game.waitingForMove) return { ok: false, error: 'Roll the dice first' };
  const color = game.turn;
  const player = game.players[color];
  const candidates = legalMoves(game).filter((m) => m.from === pos && (number === 0 || m.value === number));
  if (candidates.length === 0) return { ok: false, error: 'That token cannot move' };
  const move = candidates[0];
  player.turnsIdle = 0;
  player.pending.splice(player.pending.indexOf(move.value), 1);
  player.chips[move.token] = move.toDistance;
  const result = { ok: true, move, captured: null, reachedHome: false };
  const victim = captureVictim(game, color, move.toDistance);
  if (victim) {
    game.players[victim.color].chips[victim.token] = game.mode === 'quick' ? 1 : 0;
    game.players[victim.color].chipsLost += 1;
    player.knockouts += 1;
    result.captured = victim;
    game.throwsLeft += 1;
  }
  if (move.toDistance === HOME) {
    result.reachedHome = true;
    game.throwsLeft += 1;
  }
  if (tokensHome(player) >= TOKENS_HOME_TO_WIN[game.mode]) {
    finish(game, color);
    return result;
  }
  settle(game);
  return result;
}

function skipTurn(game) {
  if (game.over) return { ok: false, error: 'The game is over' };
  game.players[game.turn].turnsIdle = 0;
  passTurn(game);
  return { ok: true };
}

// The player on turn let the turn clock run out.
function missTurn(game) {
  if (game.over) return { removed: false };
  const player = game.players[game.turn];
  player.turnsIdle += 1;
  if (player.turnsIdle >= MAX_IDLE_TURNS) {
    removePlayer(game, game.turn);
    return { removed: true };
  }
  passTurn(game);
  return { removed: false };
}

// A player leaves (or is removed): tokens back to the yard, out of the turn order.
function removePlayer(game, color) {
  const player = game.players[color];
  if (!player || player.left || game.over) return false;
  player.left = true;
  player.chips = [0, 0, 0, 0];
  clearPending(player);
  if (decideIfOneLeft(game)) return true;
  if (game.turn === color) passTurn(game);
  return true;
}

function decideIfOneLeft(game) {
  const active = activeColors(game);
  const seated = game.players.filter((p) => p).length;
  if (seated > 1 && active.length === 1) {
    finish(game, active[0]);
    return true;
  }
  if (active.length === 0) {
    game.over = true;
    game.waitingForMove = false;
    return true;
  }
  return false;
}

// At the time limit: the highest total distance wins; then more tokens home,
// fewer tokens lost, lower colour index.
function rankAtTimeLimit(game) {
  return game.players
    .filter((p) => p && !p.left)
    .sort((a, b) => totalDistance(b) - totalDistance(a) || tokensHome(b) - tokensHome(a) ||
      a.chipsLost - b.chipsLost || a.color - b.color)
    .map((p) => p.color);
}

function finishAtTimeLimit(game) {
  if (game.over) return;
  const ranking = rankAtTimeLimit(game);
  if (ranking.length) finish(game, ranking[0]);
  else game.over = true;
}

function finish(game, color) {
  game.over = true;
  game.winners = [color];
  game.waitingForMove = false;
  game.throwsLeft = 0;
  for (const p of game.players) if (p) clearPending(p);
}

// A simple bot: capture, then reach home, then leave the yard, then move the
// furthest token. Returns { pos, number } for applyMove, or null.
function botChoice(game) {
  const moves = legalMoves(game);
  if (!moves.length) return null;
  const score = (m) => (m.captures ? 4000 : 0) + (m.toDistance === HOME ? 2000 : 0) +
    (m.fromDistance === 0 ? 1000 : 0) + m.fromDistance * 10 + m.value;
  let best = moves[0];
  for (const m of moves) if (score(m) > score(best)) best = m;
  return { pos: best.from, number: game.players[game.turn].fromSix ? best.value : 0, value: best.value };
}

module.exports = {
  COLORS,
  ROLL_POS,
  HOME,
  MAX_IDLE_TURNS,
  SAFE_DISTANCES,
  startCell,
  ringCell,
  positionOf,
  isSafeDistance,
  createGame,
  legalMoves,
  captureVictim,
  applyRoll,
  applyMove,
  skipTurn,
  missTurn,
  removePlayer,
  finishAtTimeLimit,
  finish,
  rankAtTimeLimit,
  totalDistance,
  tokensHome,
  botChoice,
};
