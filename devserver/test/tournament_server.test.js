'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { createTournamentServer } = require('../lib/game/tournament_server');
const { autoPlay, startServer } = require('../lib/game/testing');

const ENTRY_KEYS = ['id', 'title', 'playerType', 'playerSize', 'winningAmount', 'entryFee', 'status', 'scheduledDate', 'gameTypeId'];

function setup(t, users, timings = {}) {
  return startServer(t, createTournamentServer, {
    users, seed: 5, timings: { startAfterRegistrationSec: 0.2, roundPauseMs: 50, ...timings },
  });
}

test('the list: seeded tournaments in the three lists, every value as text', async (t) => {
  const { client } = await setup(t, [{ id: 1, name: 'Asha' }]);
  const c = await client();
  c.emit('getTourneyList', {});
  const list = await c.next('tourneyList');
  assert.deepEqual(Object.keys(list).sort(), ['active', 'currentTime', 'finished', 'upcomming']);
  assert.ok(!Number.isNaN(Date.parse(list.currentTime)));
  const all = [...list.upcomming, ...list.active, ...list.finished];
  for (const e of all) {
    for (const k of ENTRY_KEYS) assert.equal(typeof e[k], 'string', `${k} of ${e.title}`);
    for (const r of e.registered_users) assert.deepEqual([typeof r.userId, typeof r.registrationId], ['string', 'string']);
  }
  assert.ok(list.upcomming.length && list.upcomming.every((e) => e.status === '0'));
  assert.ok(list.active.some((e) => e.status === '1'));
  assert.deepEqual([...new Set(list.finished.map((e) => e.status))].sort(), ['2', '3']);
  assert.deepEqual([...new Set(all.map((e) => e.playerType))].sort(), ['2', '4']);
  assert.deepEqual([...new Set(all.map((e) => e.gameTypeId))].sort(), ['1', '2']);
});

test('registration and join errors', async (t) => {
  const { state, client } = await setup(t, [{ id: 1, name: 'Asha' }, { id: 2, name: 'Broke', balance: 0 }], { startAfterRegistrationSec: 60 });
  const c = await client();
  c.emit('registerTournament', { userId: 1, tourneyId: 3 });
  const added = await c.next('playerAdded');
  assert.deepEqual(Object.keys(added), ['playerId', 'tourneyId', 'registartionId']);
  assert.equal(state.balance.get(1), 975);
  const cases = [
    ['joinTournament', { registartionId: Number(added.registartionId), userId: 1, tourneyId: 3 }, 'The tournament has not started yet'],
    ['registerTournament', { userId: 1, tourneyId: 3 }, 'You are already registered for this tournament'],
    ['registerTournament', { userId: 2, tourneyId: 3 }, 'Insufficient balance'],
    ['registerTournament', { userId: 1, tourneyId: 6 }, 'Registration for this tournament is closed'],
    ['registerTournament', { userId: 1, tourneyId: 99 }, 'Tournament not found'],
    ['joinTournament', { registartionId: 999, userId: 1, tourneyId: 3 }, 'Registration not found'],
    ['registerTournament', {}, /Malformed/],
  ];
  for (const [event, payload, message] of cases) {
    c.emit(event, payload);
    const got = await c.next('gameError');
    if (message instanceof RegExp) assert.match(got.message, message);
    else assert.deepEqual(got, { message });
  }
  assert.equal(state.balance.get(2), 0);
});

test('four players, two rounds of two-player tables, one winner', async (t) => {
  const users = [1, 2, 3, 4].map((id) => ({ id, name: `Player ${id}` }));
  const { state, server, client } = await setup(t, users);
  const clients = [];
  for (const u of users) clients.push(await client());
  const regs = [];
  for (const [i, c] of clients.entries()) {
    c.emit('registerTournament', { userId: users[i].id, tourneyId: 1 });
    regs.push((await c.next('playerAdded')).registartionId);
  }
  // Starts 0.2 s after the first registration (fast mode).
  const running = async () => {
    for (;;) {
      clients[0].emit('getTourneyList', {});
      const list = await clients[0].next('tourneyList');
      if (list.active.find((e) => e.id === '1').status === '1') return;
      await new Promise((r) => setTimeout(r, 50));
    }
  };
  await running();
  for (const [i, c] of clients.entries()) {
    autoPlay(c, users[i].id);
    c.emit('joinTournament', { registartionId: Number(regs[i]), userId: users[i].id, tourneyId: 1 });
    assert.equal((await c.next('userJoined')).playerId, String(users[i].id));
  }
  // Round 1: two tables of two.
  const firstGames = [];
  for (const c of clients) {
    const names = await c.next('playerName');
    assert.equal(names.length, 2);
    firstGames.push(await c.next('gameStart'));
  }
  assert.equal(new Set(firstGames).size, 2);

  // A second connection of player 1 rejoins and gets the current state at once.
  const again = await client();
  again.emit('rejoinTournament', { registartionId: Number(regs[0]), playerId: 1 });
  const rejoined = await again.next('gameObject');
  assert.ok(rejoined.players.some((p) => p && p.playerId === '1'));
  again.close();

  const statuses = await Promise.all(clients.map((c) => c.next('tournamentStatus', () => true, 15000)));
  const winnerId = statuses[0].winnerId;
  for (const s of statuses) assert.deepEqual(s, { id: '1', winnerId });
  const finalists = clients.filter((c) => c.events.some((e) => e.event === 'waitingforPlayers'));
  assert.equal(finalists.length, 2, 'the two table winners wait for the final');
  for (const c of finalists) assert.equal(c.events.filter((e) => e.event === 'gameStart').length, 2);
  assert.ok(finalists.some((c) => c.events.some((e) => e.event === 'tournamentStatus')));

  const entry = state.data.tournaments.find((x) => x.id === '1');
  assert.equal(entry.status, '2');
  assert.equal(entry.winnerId, winnerId);
  assert.deepEqual(state.data.tournamentHistory.map((h) => h.rank).sort(), [1, 2, 3, 3]);
  assert.equal(state.balance.get(Number(winnerId)), 1000 - 10 + 36);
  assert.ok(state.data.tournaments.some((x) => x.title === entry.title && x.status === '0'), 'a new one is scheduled');
  void server;
});

test('leaving a running tournament forfeits the table', async (t) => {
  const { state, client } = await setup(t, [{ id: 1, name: 'Asha' }]);
  const c = await client();
  // The seeded running tournament has this player registered and starts on the join.
  c.emit('getTourneyList', {});
  const running = (await c.next('tourneyList')).active.find((e) => e.status === '1');
  const reg = running.registered_users.find((r) => r.userId === '1');
  c.emit('joinTournament', { registartionId: Number(reg.registrationId), userId: 1, tourneyId: Number(running.id) });
  await c.next('userJoined');
  assert.equal((await c.next('playerName')).length, 4);
  await c.next('gameObject');
  const ack = await c.timeout(2000).emitWithAck('removePlayer', { registartionId: Number(reg.registrationId) });
  assert.deepEqual(ack, { success: true });
  await c.next('removePlayer');
  const status = await c.next('tournamentStatus', () => true, 5000);
  assert.equal(status.id, running.id);
  assert.notEqual(status.winnerId, '1');
  assert.equal(state.data.tournamentHistory[0].prize, 0);
});

test('a drop at the end of the final: the rejoin brings the round and the tournament result', async (t) => {
  const { state, server, client } = await setup(t, [{ id: 1, name: 'Asha' }]);
  const c = await client();
  c.emit('getTourneyList', {});
  const running = (await c.next('tourneyList')).active.find((e) => e.status === '1');
  const reg = running.registered_users.find((r) => r.userId === '1');
  c.emit('joinTournament', { registartionId: Number(reg.registrationId), userId: 1, tourneyId: Number(running.id) });
  await c.next('gameObject');
  const gone = new Promise((resolve) => c.once('disconnect', resolve));
  assert.equal(server.endMatch(1, { winnerId: '1', drop: 'before-state' }), true);
  await gone;
  assert.ok(!c.events.some((e) => e.event === 'tournamentStatus'));
  const back = await client();
  back.emit('rejoinTournament', { registartionId: Number(reg.registrationId), playerId: 1 });
  assert.deepEqual((await back.next('gameObject')).winners, [0]);
  assert.deepEqual(await back.next('tournamentStatus'), { id: running.id, winnerId: '1' });
  assert.equal(state.data.tournamentHistory[0].prize, Number(running.winningAmount));
  assert.deepEqual(server.receivedFrom(1).removals, 0);
});

test('a round that starts while the player is away is introduced on the rejoin', async (t) => {
  const { server, client } = await setup(t, [{ id: 1, name: 'Asha' }]);
  const c = await client();
  c.emit('registerTournament', { userId: 1, tourneyId: 1 });
  const registartionId = Number((await c.next('playerAdded')).registartionId);
  for (;;) {
    c.emit('getTourneyList', {});
    if ((await c.next('tourneyList')).active.find((e) => e.id === '1').status === '1') break;
    await new Promise((r) => setTimeout(r, 50));
  }
  c.emit('joinTournament', { registartionId, userId: 1, tourneyId: 1 });
  const first = await c.next('gameObject');
  // Round one won, and the connection cut at its end: the final starts while the player is away.
  const gone = new Promise((resolve) => c.once('disconnect', resolve));
  assert.equal(server.endMatch(1, { winnerId: '1', drop: 'after-completed' }), true);
  await gone;
  for (let i = 0; i < 100 && !server.tableState(1); i++) await new Promise((r) => setTimeout(r, 50));
  const final = server.tableState(1);
  assert.ok(final && final.gameId !== first.gameId, 'the final runs');
  const back = await client();
  back.emit('rejoinTournament', { registartionId, playerId: 1 });
  assert.equal((await back.next('playerName')).length, 2);
  assert.equal(await back.next('gameStart'), final.gameId);
  assert.equal((await back.next('gameObject')).gameId, final.gameId);
  // A second rejoin is seated at once.
  back.emit('rejoinTournament', { registartionId, playerId: 1 });
  await back.next('gameObject');
  assert.ok(!back.events.slice(back.cursor).some((e) => e.event === 'gameStart'));
  assert.equal(back.events.filter((e) => e.event === 'gameStart').length, 1);
});
