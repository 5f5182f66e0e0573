'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const rules = require('../lib/game/rules');
const { Table } = require('../lib/game/table');
const { Dice } = require('../lib/game/dice');

// A game with the given token distances per colour (null = empty seat), red on turn.
function game(mode, chips, turn = 0) {
  const g = rules.createGame({ mode, seats: chips.map(Boolean) });
  chips.forEach((c, color) => {
    if (c) g.players[color].chips = [...c];
  });
  g.turn = turn;
  return g;
}

const RED_YARD = [0, 0, 0, 0];
const GREEN_YARD = [0, 0, 0, 0];

test('positions follow the board numbering', () => {
  const cases = [
    // color, token, distance, position
    [0, 2, 0, 2], [1, 0, 0, 4], [3, 3, 0, 15],
    [0, 0, 1, 16], [1, 0, 1, 29], [2, 0, 1, 42], [3, 0, 1, 55],
    [0, 0, 51, 66], [1, 0, 51, 27], [2, 0, 51, 40], [3, 0, 51, 53],
    [1, 0, 39, 67], [1, 0, 40, 16], // yellow wraps from 67 to 16
    [0, 0, 52, 68], [0, 0, 57, 73], [1, 0, 52, 74], [1, 0, 57, 79], [2, 0, 57, 85], [3, 0, 56, 90], [3, 0, 57, 91],
  ];
  for (const [color, token, distance, pos] of cases) {
    assert.equal(rules.positionOf(color, token, distance), pos, `colour ${color} distance ${distance}`);
  }
  const safe = new Set();
  for (let c = 0; c < 4; c++) for (const d of rules.SAFE_DISTANCES) safe.add(rules.ringCell(c, d));
  assert.deepEqual([...safe].sort((a, b) => a - b), [16, 24, 29, 37, 42, 50, 55, 63]);
});

test('rolls and moves', async (t) => {
  await t.test('a token leaves the yard only with a six', () => {
    const g = game('classic', [RED_YARD, null, GREEN_YARD, null]);
    rules.applyRoll(g, 5);
    assert.equal(g.turn, 2, 'nothing can move with a 5: the turn passes');
    assert.deepEqual(g.players[0].pending, []);
  });

  await t.test('sixes keep their values and give another throw; values are used one by one', () => {
    const g = game('classic', [RED_YARD, null, GREEN_YARD, null]);
    assert.deepEqual(rules.applyRoll(g, 6), { ok: true, again: true });
    assert.equal(g.waitingForMove, false);
    assert.equal(g.throwsLeft, 1);
    rules.applyRoll(g, 6);
    rules.applyRoll(g, 3);
    assert.equal(g.waitingForMove, true);
    assert.deepEqual(g.players[0].pending, [6, 6, 3]);
    // The 3 is kept although no token can use it yet.
    assert.deepEqual(rules.legalMoves(g).map((m) => [m.from, m.value, m.to]), [[0, 6, 16], [1, 6, 16], [2, 6, 16], [3, 6, 16]]);
    assert.equal(rules.applyMove(g, 0, 3).ok, false, 'a yard token cannot use a 3');
    assert.equal(rules.applyMove(g, 0, 6).ok, true);
    assert.equal(rules.applyMove(g, 16, 6).ok, true);
    assert.deepEqual(g.players[0].chips, [7, 0, 0, 0]);
    assert.deepEqual(g.players[0].pending, [3]);
    assert.equal(rules.applyMove(g, 1, 0).ok, false);
    assert.equal(rules.applyMove(g, 22, 0).ok, true, 'number 0 takes the value held');
    assert.deepEqual(g.players[0].chips, [10, 0, 0, 0]);
    assert.equal(g.turn, 2);
  });

  await t.test('a third six in a row forfeits the turn', () => {
    const g = game('classic', [[5, 0, 0, 0], null, GREEN_YARD, null]);
    rules.applyRoll(g, 6);
    rules.applyRoll(g, 6);
    assert.deepEqual(rules.applyRoll(g, 6), { ok: true, forfeited: true });
    assert.equal(g.turn, 2);
    assert.deepEqual(g.players[0].chips, [5, 0, 0, 0]);
    assert.deepEqual(g.players[0].pending, []);
  });

  await t.test('captures, safe cells, pairs, the home column and the home', () => {
    // red distance d is on cell 15 + d; green distance d on cell 16 + (25 + d) % 52
    const cases = [
      { name: 'lone token on a plain cell is captured', red: [5, 0, 0, 0], green: [34, 0, 0, 0], roll: 3, redAfter: [8, 0, 0, 0], greenAfter: [0, 0, 0, 0], captured: true },
      { name: 'no capture on a safe cell', red: [6, 0, 0, 0], green: [35, 0, 0, 0], roll: 3, redAfter: [9, 0, 0, 0], greenAfter: [35, 0, 0, 0] },
      { name: 'no capture of a pair', red: [5, 0, 0, 0], green: [34, 34, 0, 0], roll: 3, redAfter: [8, 0, 0, 0], greenAfter: [34, 34, 0, 0] },
      { name: 'into the home column', red: [50, 0, 0, 0], green: GREEN_YARD, roll: 4, redAfter: [54, 0, 0, 0], greenAfter: GREEN_YARD },
      { name: 'no move beyond home', red: [54, 0, 0, 0], green: GREEN_YARD, roll: 4, redAfter: [54, 0, 0, 0], greenAfter: GREEN_YARD },
      { name: 'exactly home', red: [54, 0, 0, 0], green: GREEN_YARD, roll: 3, redAfter: [57, 0, 0, 0], greenAfter: GREEN_YARD, home: true },
    ];
    for (const c of cases) {
      const g = game('classic', [c.red, null, c.green, null]);
      rules.applyRoll(g, c.roll);
      if (g.waitingForMove) {
        const r = rules.applyMove(g, rules.positionOf(0, 0, c.red[0]), 0);
        assert.equal(Boolean(r.captured), Boolean(c.captured), c.name);
        assert.equal(r.reachedHome, Boolean(c.home), c.name);
      }
      assert.deepEqual(g.players[0].chips, c.redAfter, c.name);
      assert.deepEqual(g.players[2].chips, c.greenAfter, c.name);
      const bonus = c.captured || c.home;
      assert.equal(g.turn, bonus ? 0 : 2, `${c.name}: ${bonus ? 'an extra throw' : 'the turn passes'}`);
      if (bonus) assert.equal(g.throwsLeft, 1);
      assert.equal(g.players[0].knockouts, c.captured ? 1 : 0);
      assert.equal(g.players[2].chipsLost, c.captured ? 1 : 0);
    }
  });

  await t.test('the yard and finished tokens cannot be chosen', () => {
    const g = game('classic', [[57, 0, 0, 0], null, GREEN_YARD, null]);
    rules.applyRoll(g, 6);
    rules.applyRoll(g, 1);
    assert.deepEqual(rules.legalMoves(g).map((m) => m.from), [1, 2, 3]);
    assert.equal(rules.applyMove(g, 73, 6).ok, false);
  });
});

test('quick mode', async (t) => {
  await t.test('tokens start on their start cell and a captured token goes back there', () => {
    const g = rules.createGame({ mode: 'quick', seats: [true, true, true, true] });
    for (let c = 0; c < 4; c++) {
      assert.deepEqual(g.players[c].chips.map((d, k) => rules.positionOf(c, k, d)), Array(4).fill(rules.startCell(c)));
    }
    g.players[0].chips = [5, 1, 1, 1];
    g.players[2].chips = [34, 1, 1, 1];
    rules.applyRoll(g, 3);
    rules.applyMove(g, 20, 0);
    assert.deepEqual(g.players[2].chips, [1, 1, 1, 1]);
    assert.equal(rules.totalDistance(g.players[2]), 4);
  });

  await t.test('two tokens home win', () => {
    const g = game('quick', [[57, 54, 1, 1], null, [1, 1, 1, 1], null]);
    rules.applyRoll(g, 3);
    rules.applyMove(g, 70, 0);
    assert.equal(g.over, true);
    assert.deepEqual(g.winners, [0]);
  });

  await t.test('at the time limit the highest total distance wins', () => {
    const g = game('quick', [[10, 1, 1, 1], [20, 1, 1, 1], [30, 1, 1, 1], [25, 1, 1, 1]]);
    assert.deepEqual(rules.rankAtTimeLimit(g), [2, 3, 1, 0]);
    rules.finishAtTimeLimit(g);
    assert.deepEqual(g.winners, [2]);
  });
});

test('missed turns: the third in a row removes the player', () => {
  const g = game('classic', [[5, 0, 0, 0], [3, 0, 0, 0], GREEN_YARD, null]);
  for (let round = 1; round <= 3; round++) {
    assert.equal(g.turn, 0);
    const r = rules.missTurn(g);
    assert.equal(g.players[0].turnsIdle, round);
    assert.equal(r.removed, round === 3);
    if (round < 3) {
      rules.skipTurn(g); // yellow
      rules.skipTurn(g); // green
    }
  }
  assert.equal(g.players[0].left, true);
  assert.deepEqual(g.players[0].chips, [0, 0, 0, 0]);
  assert.equal(g.turn, 1);
  rules.missTurn(g);
  rules.removePlayer(g, 1);
  assert.deepEqual(g.winners, [2], 'the last player left wins');
});

test('bot picks: capture, then home, then the yard, then the furthest token', () => {
  const cases = [
    { name: 'capture first', red: [5, 45, 0, 0], green: [34, 0, 0, 0], rolls: [3], pos: 20 },
    { name: 'home next', red: [54, 10, 0, 0], green: GREEN_YARD, rolls: [3], pos: 70 },
    { name: 'then leave the yard', red: [30, 10, 0, 0], green: GREEN_YARD, rolls: [6, 2], pos: 2 },
    { name: 'then the furthest token', red: [30, 10, 0, 0], green: GREEN_YARD, rolls: [4], pos: 45 },
  ];
  for (const c of cases) {
    const g = game('classic', [c.red, null, c.green, null]);
    for (const v of c.rolls) rules.applyRoll(g, v);
    assert.equal(rules.botChoice(g).pos, c.pos, c.name);
  }
});

function botTable(mode, count, timings = {}) {
  const seats = [0, 1, 2, 3].map((c) => (count === 4 || c % 2 === 0
    ? { playerId: String(900001 + c), name: `Bot ${c}`, image: '', isBot: true } : null));
  const states = [];
  return new Promise((resolve) => {
    const table = new Table({
      gameId: '1700000000',
      mode,
      seats,
      prize: 18,
      timings: { idleTimeoutMs: 1000, timeLimitSec: 60, botDelayMs: 0, ...timings },
      dice: new Dice({ seed: 7 }).forTable(),
      emit: (event, payload) => event === 'gameObject' && states.push(payload),
      onEnd: (result) => resolve({ result, states }),
    });
    table.start();
  });
}

test('bot-only matches play to a winner', async () => {
  for (const [mode, count, home] of [['classic', 4, 4], ['quick', 2, 2]]) {
    const { result, states } = await botTable(mode, count);
    const last = states[states.length - 1];
    assert.equal(last.winners[0], result.winnerColor, mode);
    const winner = last.players[result.winnerColor];
    assert.ok(winner.chips.filter((c) => c.distance === 57).length >= home, `${mode}: the winner has ${home} tokens home`);
    for (const s of states) {
      assert.equal(s.posiblePos.length, s.posiblePosDest.length);
      assert.equal(s.waitingForMove, s.posiblePos.length > 0);
      for (const p of s.players) if (p) assert.ok(!p.preservedMoves || (p.preservedMoves.length >= 1 && p.preservedMoves.length <= 3));
    }
  }
});

test('a quick match at its time limit goes to the longest way travelled', async () => {
  const seats = [
    { playerId: '1', name: 'Asha', image: '', isBot: false },
    null,
    { playerId: '2', name: 'Ravi', image: '', isBot: false },
    null,
  ];
  const dice = new Dice({ seed: 1 });
  dice.setNext('1', [4]);
  const events = [];
  const ended = new Promise((resolve) => {
    const table = new Table({
      gameId: '1700000001',
      mode: 'quick',
      seats,
      timings: { idleTimeoutMs: 5000, timeLimitSec: 1.2, botDelayMs: 0 },
      dice: dice.forTable(),
      emit: (event, payload) => events.push({ event, payload }),
      onEnd: resolve,
    });
    table.start();
    assert.equal(table.roll('2').ok, false, 'not on turn');
    assert.equal(table.roll('1').value, 4);
    assert.equal(table.move('1', 16, 0).ok, true);
  });
  const result = await ended;
  assert.equal(result.winnerColor, 0);
  assert.ok(events.some((e) => e.event === 'GAME_TIME_LEFT' && e.payload === '00:01'));
  const last = events.filter((e) => e.event === 'gameObject').pop().payload;
  assert.deepEqual(last.players.map((p) => p && p.stats.totalDistance), [8, null, 4, null]);
});
