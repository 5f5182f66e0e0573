'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { createMatchServer } = require('../lib/game/match_server');
const { testClient, startServer } = require('../lib/game/testing');

const USERS = [
  { id: 1, name: 'Asha', balance: 1000 },
  { id: 2, name: 'Ravi', balance: 1000 },
  { id: 3, name: 'Broke', balance: 5 },
];

function setup(t, timings = {}) {
  return startServer(t, createMatchServer, { users: USERS, seed: 11, timings: { countdownSec: 0.1, ...timings } });
}

function kindsOfState(s) {
  assert.equal(typeof s.gameId, 'string');
  assert.equal(typeof s.playerTurn, 'number');
  assert.equal(typeof s.waitingForMove, 'boolean');
  assert.equal(typeof s.throwsLeft, 'number');
  assert.ok(Array.isArray(s.posiblePos) && Array.isArray(s.posiblePosDest) && Array.isArray(s.winners));
  assert.equal(s.players.length, 4);
  assert.equal(typeof s.counter, 'string');
  assert.equal(typeof s.idleTimeout, 'string');
  assert.equal(typeof s.info.winnigAmount, 'number');
  for (const p of s.players.filter(Boolean)) {
    assert.equal(typeof p.playerId, 'string');
    assert.equal(typeof p.playerName, 'string');
    assert.ok(['red', 'yellow', 'green', 'blue'].includes(p.color));
    assert.ok(p.status === '0' || p.status === '1');
    assert.equal(typeof p.turnsIdle, 'number');
    for (const k of ['knockouts', 'chipsLost', 'totalDistance']) assert.equal(typeof p.stats[k], 'number');
    assert.equal(p.chips.length, 4);
    for (const c of p.chips) assert.ok(Number.isInteger(c.pos) && Number.isInteger(c.distance));
  }
}

test('a match against a bot: registration, the wire kinds, sixes, moves and leaving', async (t) => {
  const { state, server, client } = await setup(t);
  const c = await client();
  c.emit('register', { gameId: 1, varient: '1', userId: 1 });
  assert.deepEqual(Object.keys(await c.next('playerAdded')), ['playerId', 'token']);
  assert.deepEqual((await c.next('playerName')).map((p) => p.playerId), ['1']);
  assert.equal(typeof (await c.next('countdown')).countDown, 'number');
  assert.equal(state.balance.get(1), 990, 'entry fee taken');
  const names = await c.next('playerName');
  assert.deepEqual(names.map((p) => p.playerName), ['Asha', names[1].playerName]);
  assert.deepEqual(Object.keys(names[1]), ['playerId', 'playerName', 'image', 'winningAmount']);
  const gameId = await c.next('gameStart');
  assert.match(gameId, /^\d{10}$/);
  const first = await c.next('gameObject');
  kindsOfState(first);
  assert.equal(first.players[0].playerId, '1');
  assert.equal(first.players[1], null);
  assert.equal(first.players[2].color, 'green');
  assert.deepEqual(first.players[0].chips.map((x) => x.pos), [0, 1, 2, 3]);

  server.setNextDice(1, [6, 6, 2]);
  const roll = () => c.emit('move', { gameId, playerId: 1, pos: 92, chipsToMove: 1 });
  const move = (pos, number) => c.emit('move', { gameId, playerId: '1', pos, number, chipsToMove: 1 });
  roll();
  assert.equal(await c.next('animateDice'), 6);
  let s = await c.next('gameObject');
  assert.deepEqual([s.waitingForMove, s.throwsLeft, s.players[0].preservedMoves], [false, 1, [6]]);
  roll();
  await c.next('animateDice');
  roll();
  assert.equal(await c.next('animateDice'), 2);
  s = await c.next('gameObject', (x) => x.waitingForMove);
  assert.deepEqual(s.players[0].preservedMoves, [6, 6, 2]);
  assert.deepEqual(s.posiblePos, [0, 1, 2, 3]);
  assert.deepEqual(s.posiblePosDest, [16, 16, 16, 16]);

  move(0, 6);
  s = await c.next('gameObject');
  assert.deepEqual([s.players[0].chips[0], s.players[0].preservedMoves], [{ pos: 16, distance: 1 }, [6, 2]]);
  move(16, 5);
  assert.ok((await c.next('INVALID')).message);
  move('sixteen', 6);
  assert.match(await c.next('gameError'), /Malformed/);
  roll();
  await c.next('INVALID');
  move(1, 6);
  await c.next('gameObject');
  move(16, 2);
  s = await c.next('gameObject');
  assert.deepEqual(s.players[0].chips.map((x) => x.pos), [18, 16, 2, 3]);
  assert.equal(s.players[0].preservedMoves, undefined);
  assert.equal(s.playerTurn, 2, 'the bot is on turn');

  const ack = await c.timeout(2000).emitWithAck('removePlayer', { userid: '1' });
  assert.deepEqual(ack, { success: true });
  assert.deepEqual(await c.next('removePlayer'), { userid: '1' });
  await new Promise((r) => setTimeout(r, 50));
  assert.equal(c.events.filter((e) => e.event === 'gameCompleted').length, 0, 'the leaver hears no more of the table');
  assert.equal(state.data.gameHistory.length, 1, 'the bot won at once');
  assert.deepEqual(
    (({ userId, gameId: g, mode, entryFee, won, prize, opponents }) => ({ userId, g, mode, entryFee, won, prize, opponents }))(state.data.gameHistory[0]),
    { userId: 1, g: 1, mode: 'classic', entryFee: 10, won: false, prize: 0, opponents: [names[1].playerName] },
  );
  assert.equal(state.balance.get(1), 990);
});

test('idle turns count up and the third removes the player', async (t) => {
  const { state, client } = await setup(t, { idleTimeoutMs: 80 });
  const c = await client();
  c.emit('register', { gameId: 3, varient: '1', userId: 2 });
  const first = await c.next('gameObject');
  assert.equal(first.idleTimeout, '80');
  assert.deepEqual(first.players[0].chips.map((x) => x.pos), [16, 16, 16, 16], 'quick tokens start on the start cell');
  for (const n of [1, 2]) {
    const s = await c.next('gameObject', (x) => x.players[0].turnsIdle === n);
    assert.equal(s.players[0].status, '0');
  }
  const out = await c.next('gameObject', (x) => x.players[0].status === '1');
  assert.deepEqual(out.players[0].chips.map((x) => x.pos), [0, 1, 2, 3], 'tokens back to the yard');
  assert.deepEqual(out.winners, [2]);
  await c.next('gameCompleted');
  assert.equal(state.data.gameHistory[0].won, false);
});

test('two players: no bots, chat, emoji, and the winner is paid', async (t) => {
  const { state, server, client } = await setup(t);
  const a = await client();
  const b = await client();
  a.emit('register', { gameId: 1, varient: '1', userId: 1 });
  await a.next('playerAdded');
  b.emit('register', { gameId: 1, varient: '1', userId: 2 });
  const gameId = await b.next('gameStart');
  const s = await a.next('gameObject');
  assert.deepEqual(s.players.map((p) => p && p.playerId), ['1', null, '2', null]);

  const text = 'He said "hi" \\ bye';
  a.emit('sendMessage', { senderId: '1', tableId: gameId, text });
  for (const x of [a, b]) assert.deepEqual(await x.next('getMessage'), { senderId: '1', text });
  b.emit('getEmojis', {});
  const emojis = await b.next('emojisList');
  assert.ok(emojis.emojisList.length >= 12);
  for (const e of emojis.emojisList) assert.match(e.unicode_text, /^000[0-9A-F]{5}$/);

  // Ravi leaves; Asha wins and gets the prize.
  b.emit('removePlayer', { userid: '2' });
  await b.next('removePlayer');
  const end = await a.next('gameObject', (x) => x.winners.length);
  assert.deepEqual(end.winners, [0]);
  await a.next('gameCompleted');
  assert.equal(state.balance.get(1), 990 + 18);
  assert.deepEqual(state.data.gameHistory.map((h) => [h.userId, h.won, h.prize]).sort(), [[1, true, 18], [2, false, 0]]);
  void server;
});

test('registration errors and a refund when the match never starts', async (t) => {
  const { state, client } = await setup(t, { countdownSec: 30 });
  const c = await client();
  const cases = [
    [{ gameId: 1, varient: '1', userId: 3 }, 'Insufficient balance'],
    [{ gameId: 99, varient: '1', userId: 1 }, 'Unknown game'],
    [{ gameId: 1, varient: '1', userId: 42 }, 'Unknown user'],
    [{ gameId: 1, varient: '2', userId: 1 }, 'This entry fee does not belong to that game'],
    [{ varient: '1' }, /Malformed/],
    ['not json', /Malformed/],
  ];
  for (const [payload, message] of cases) {
    c.emit('register', payload);
    const got = await c.next('gameError');
    if (message instanceof RegExp) assert.match(got, message);
    else assert.equal(got, message);
  }
  assert.equal(state.balance.get(3), 5);
  assert.equal(state.data.ledger.length, 0);

  c.emit('register', { gameId: 1, varient: '1', userId: 1 });
  assert.equal((await c.next('countdown')).countDown, 30);
  assert.equal(state.balance.get(1), 990);
  c.emit('removePlayer', { userid: '1' });
  await c.next('removePlayer');
  assert.equal(state.balance.get(1), 1000);
  assert.deepEqual(state.data.ledger.map((l) => l.type), ['Entry Fee', 'Refund']);
});

test('drop, refused connections, rejoin and the player count', async (t) => {
  const { server, client } = await setup(t, { idleTimeoutMs: 10000 });
  const c = await client();
  c.emit('register', { gameId: 1, varient: '1', userId: 1 });
  const gameId = await c.next('gameStart');
  await c.next('gameObject');
  const count = await (await fetch(`http://127.0.0.1:${server.port}/player-count`)).json();
  assert.deepEqual(count, { success: true, count: 1 });

  const gone = new Promise((resolve) => c.once('disconnect', resolve));
  assert.equal(server.dropUser(1), 1);
  await gone;
  server.pauseAccept(0.3);
  await assert.rejects(client().then((x) => x), 'refused while paused');
  await new Promise((r) => setTimeout(r, 350));
  const back = await client();
  back.emit('rejoin', { playerId: 1, gameId });
  const s = await back.next('gameObject');
  assert.equal(s.gameId, gameId);
  assert.equal(s.players[0].status, '0');
  back.emit('rejoin', { playerId: 1, gameId: '123' });
  assert.equal(await back.next('gameError'), 'Game not found');
  assert.equal(server.playerCount(), 1);

  // Every roll, token move and rejoin that arrived is counted, refused ones too.
  back.emit('move', { gameId, playerId: 1, pos: 92, chipsToMove: 1 });
  await back.next('animateDice');
  back.emit('move', { gameId, playerId: 1, pos: 92, chipsToMove: 1 });
  back.emit('move', { gameId, playerId: 1, pos: 4, number: 0, chipsToMove: 1 });
  back.emit('move', { gameId, pos: 4 });
  await back.next('gameError', (m) => /Malformed/.test(m));
  assert.deepEqual(server.receivedFrom(1), { rolls: 2, moves: 1, rejoins: 2, refused: 1, removals: 0 });
  assert.deepEqual(server.receivedFrom('2'), { rolls: 0, moves: 0, rejoins: 0, refused: 0, removals: 0 });
  server.reset();
  assert.deepEqual(server.receivedFrom(1), { rolls: 0, moves: 0, rejoins: 0, refused: 0, removals: 0 });
});

test('the real state serves the match server', async (t) => {
  let State;
  try {
    ({ State } = require('../lib/state'));
  } catch {
    t.skip('lib/state.js is not there');
    return;
  }
  const state = new State({ dataDir: null });
  const demo = state.data.users[0];
  const game = state.data.games.find((g) => g.entryFee > 0 && g.players === 2);
  const server = await createMatchServer({ port: 0, state, fast: true, timings: { countdownSec: 30 } });
  const c = testClient(server.port);
  t.after(async () => {
    c.close();
    await server.close();
  });
  await c.ready;
  c.emit('register', { gameId: game.id, varient: game.varientId, userId: demo.id });
  assert.equal((await c.next('playerAdded')).playerId, String(demo.id));
  c.emit('removePlayer', { userid: String(demo.id) });
  await c.next('removePlayer');
});

test('admin endings: a winner named, a seat that leaves, turns that time out', async (t) => {
  const { state, server, client } = await setup(t, { idleTimeoutMs: 10000 });
  const c = await client();
  const play = async (gameId, userId) => {
    c.emit('register', { gameId, varient: '1', userId });
    return c.next('gameObject');
  };
  // Turns that time out: the third in a row removes the player, and the bot wins.
  let s = await play(1, 1);
  const bot = s.players[2].playerId;
  assert.deepEqual(server.tableState(1).players.map((p) => p && p.playerId), ['1', null, bot, null]);
  assert.equal(server.expireTurns(1, 3), true);
  const out = await c.next('gameObject', (x) => x.players[0].status === '1');
  assert.equal(out.players[0].turnsIdle, 3);
  assert.deepEqual(out.winners, [2]);
  await c.next('gameCompleted');
  assert.equal(server.tableState(1), null, 'the table is gone');
  assert.equal(server.expireTurns(1, 1), false);

  // The bot leaves: the player is the last one left and wins the prize.
  s = await play(1, 1);
  assert.equal(server.leaveSeat(1, s.players[2].playerId), true);
  const won = await c.next('gameObject', (x) => x.winners.length > 0);
  assert.equal(won.players[2].status, '1');
  assert.deepEqual(won.winners, [0]);
  await c.next('gameCompleted');

  // A named winner, a bot too; a player who is not at the table cannot win it.
  s = await play(3, 1);
  assert.equal(server.endMatch(1, { winnerId: '42' }), false);
  assert.equal(server.endMatch(1, { winnerId: s.players[2].playerId }), true);
  assert.deepEqual((await c.next('gameObject', (x) => x.winners.length > 0)).winners, [2]);
  await c.next('gameCompleted');
  assert.deepEqual(state.data.gameHistory.map((g) => g.won), [false, true, false]);
  assert.equal(state.balance.get(1), 1000 - 10 + 18 - 10 - 10);
});

test('a drop at the end: before the last state, after it, after the end; the rejoin gets the end', async (t) => {
  const { state, server, client } = await setup(t, { idleTimeoutMs: 10000 });
  for (const drop of ['before-state', 'after-state', 'after-completed']) {
    const c = await client();
    c.emit('register', { gameId: 1, varient: '1', userId: 1 });
    const gameId = await c.next('gameStart');
    await c.next('gameObject');
    const gone = new Promise((resolve) => c.once('disconnect', resolve));
    assert.equal(server.endMatch(1, { winnerId: 1, drop }), true);
    await gone;
    const got = c.events.map((e) => e.event);
    const lastStates = c.events.filter((e) => e.event === 'gameObject' && e.data.winners.length);
    assert.equal(lastStates.length, drop === 'before-state' ? 0 : 1, drop);
    assert.equal(got.includes('gameCompleted'), drop === 'after-completed', drop);
    // The match is over on the server: paid, and a rejoin brings its last state and its end.
    const back = await client();
    back.emit('rejoin', { playerId: 1, gameId });
    assert.deepEqual((await back.next('gameObject')).winners, [0], drop);
    assert.deepEqual(await back.next('gameCompleted'), { gameId });
    back.close();
  }
  assert.equal(state.balance.get(1), 1000 + 3 * (18 - 10));
  assert.equal(state.data.gameHistory.length, 3);
});
