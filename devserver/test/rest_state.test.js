'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const http = require('node:http');
const { startBackend, multipart, signUp } = require('../lib/rest/testing');
const { createRestApp } = require('../lib/rest/app');
const { State } = require('../lib/state');
const { solidPng } = require('../lib/rest/png');

function tempDir(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rest-state-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

test('accounts, money and pictures survive a restart', async (t) => {
  const dataDir = tempDir(t);
  const first = await startBackend({ dataDir });
  const { user, token } = await signUp(first, '9500000001', 'keep-me-please');
  const r = await first.api('POST', '/api/wallet/add-amount', { token, body: { amount: '100', mobile: user.mobile } });
  await first.api('POST', `/api/wallet/order/${r.json.data.payment_link.split('/').pop()}/pay`);
  const form = multipart([['image', solidPng(3, 3, [1, 2, 3]), 'me.png', 'image/png']]);
  const key = (await first.api('POST', '/api/user/profile-picture', {
    token, raw: form.body, headers: { 'Content-Type': form.contentType },
  })).json.data.key;
  await first.api('PUT', `/api/user/${user.id}`, { token, body: { profilePic: key } });
  first.state.recordGame({ userId: user.id, gameId: 1, matchId: '1798113590', mode: 'classic', entryFee: 10, won: true, prize: 18, opponents: ['Bot'] });
  await first.close();
  // Nothing but the state file and the pictures is left behind.
  assert.deepEqual(fs.readdirSync(dataDir).sort(), ['state.json', 'uploads']);

  const second = await startBackend({ dataDir });
  t.after(() => second.close());
  const login = await second.api('POST', '/api/login', { body: { mobile: user.mobile, macAddress: 'd', password: 'keep-me-please' } });
  assert.equal(login.status, 200);
  assert.equal((await second.api('GET', '/api/user/profile', { token })).status, 200, 'sessions survive too');
  const p = (await second.api('GET', '/api/user/profile', { token: login.json.data.token })).json.data.userData;
  assert.deepEqual([p.mainBalance, p.bonus], [100, 28]);
  assert.equal((await fetch(p.profilePic)).status, 200);
  assert.ok(p.profilePic.startsWith(second.base), 'picture addresses follow the new port');
  const history = (await second.api('GET', '/api/game/history', { token })).json.data;
  assert.deepEqual(history.map((h) => [h.betAmount, h.winAmount, h.game.game_type.name]), [[10, 18, 'CLASSIC LUDO']]);
  const info = (await second.api('GET', `/api/user/game/info/${user.id}`, { token })).json.data;
  assert.deepEqual([info.info[0].gamePlayed, info.wins, info.lost, info.info[0].WinningAmount], [1, 1, 0, 18]);
  const board = (await second.api('GET', '/api/user/leaderboard/?type=daily', { token })).json.data;
  assert.deepEqual(board.map((x) => [x.rank, x.userId, x.amount, x.gamePlayed]), [[1, user.id, 18, 1]]);
});

test('an unreadable state file is kept aside and the backend starts from the seed', (t) => {
  const dataDir = tempDir(t);
  fs.writeFileSync(path.join(dataDir, 'state.json'), '{"users": [trunc');
  const lines = [];
  const state = new State({ dataDir, log: (l) => lines.push(l) });
  assert.ok(state.userByMobile(state.config.demoMobile));
  assert.ok(fs.readdirSync(dataDir).some((n) => n.startsWith('state.json.corrupt-')));
  assert.match(lines.join('\n'), /unreadable/);
  assert.ok(JSON.parse(fs.readFileSync(path.join(dataDir, 'state.json'), 'utf8')).users.length >= 1);
});

test('admin hooks: off by default, forward to both game servers, reset restores the seed', async (t) => {
  const off = await startBackend();
  t.after(() => off.close());
  assert.equal((await fetch(`${off.base}/admin/reset`, { method: 'POST' })).status, 404);

  const calls = [];
  const fake = (name) => ({
    dropUser: (id) => calls.push([name, 'drop', id]),
    pauseAccept: (s) => calls.push([name, 'pause', s]),
    setNextDice: (id, v) => calls.push([name, 'dice', id, v]),
    reset: () => calls.push([name, 'reset']),
    playerCount: () => 2,
    receivedFrom: (id) => ({ rolls: 1, moves: name === 'match' ? 2 : 0, rejoins: id === '7' ? 1 : 0, refused: 0, removals: 1 }),
    // Only the tournament server has user 7 at a table.
    endMatch: (id, o) => calls.push([name, 'end', id, o]) && name === 'tournament' && id === 7,
    leaveSeat: (id, p) => calls.push([name, 'leave', id, p]) && name === 'tournament' && id === 7,
    expireTurns: (id, n) => calls.push([name, 'expire', id, n]) && name === 'tournament' && id === 7,
    tableState: (id) => (name === 'tournament' && id === '7' ? { gameId: 'g' } : null),
  });
  const state = new State({ dataDir: null });
  const app = createRestApp({
    state, config: state.config, servers: { match: fake('match'), tournament: fake('tournament') }, admin: true, logRequests: false,
  });
  const server = http.createServer(app);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  t.after(() => new Promise((resolve) => server.close(resolve)));
  const post = async (p, body) => {
    const res = await fetch(`http://127.0.0.1:${server.address().port}${p}`, {
      method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
    });
    return { status: res.status, json: await res.json() };
  };

  state.createUser({ mobile: '9400000001', passwordHash: 'x' });
  assert.equal((await post('/admin/drop-user', { userId: 7 })).status, 200);
  assert.equal((await post('/admin/pause-accept', { seconds: 3 })).status, 200);
  assert.equal((await post('/admin/next-dice', { userId: '7', values: [6, 6, 1] })).status, 200);
  for (const bad of [{ userId: 7, values: [7] }, { userId: 7, values: [] }, { values: [1] }]) {
    assert.equal((await post('/admin/next-dice', bad)).status, 400, JSON.stringify(bad));
  }
  assert.equal((await post('/admin/pause-accept', { seconds: -1 })).status, 400);
  const received = await (await fetch(`http://127.0.0.1:${server.address().port}/admin/received?userId=7`)).json();
  assert.deepEqual(received.data, {
    userId: '7', rolls: 2, moves: 2, rejoins: 2, refused: 0, removals: 2, servers: ['match', 'tournament'],
    byServer: {
      match: { rolls: 1, moves: 2, rejoins: 1, refused: 0, removals: 1 },
      tournament: { rolls: 1, moves: 0, rejoins: 1, refused: 0, removals: 1 },
    },
  });
  assert.equal((await fetch(`http://127.0.0.1:${server.address().port}/admin/received`)).status, 400);
  assert.equal((await post('/admin/pause-accept', { seconds: 0 })).status, 200, '0 ends a pause');
  assert.equal((await post('/admin/end-match', { userId: 7, winnerId: 900001, drop: 'after-state' })).status, 200);
  assert.equal((await post('/admin/end-match', { userId: 8, winnerId: 1 })).status, 404);
  assert.equal((await post('/admin/end-match', { userId: 7, winnerId: 1, drop: 'sometime' })).status, 400);
  assert.equal((await post('/admin/end-match', { userId: 7 })).status, 400);
  assert.equal((await post('/admin/leave-seat', { userId: 7, playerId: '900001' })).status, 200);
  assert.equal((await post('/admin/expire-turns', { userId: 7, turns: 3 })).status, 200);
  assert.equal((await post('/admin/expire-turns', { userId: 7, turns: 0 })).status, 400);
  const base = `http://127.0.0.1:${server.address().port}`;
  assert.deepEqual((await (await fetch(`${base}/admin/table?userId=7`)).json()).data, { gameId: 'g' });
  assert.equal((await fetch(`${base}/admin/table?userId=8`)).status, 404);
  const demo = state.userByMobile(state.config.demoMobile);
  assert.deepEqual((await (await fetch(`${base}/admin/balances?userId=${demo.id}`)).json()).data,
    { wallet: 1550, mainBalance: 500, bonus: 50, winning: 1000 });
  const reset = await post('/admin/reset', {});
  assert.equal(reset.status, 200);
  assert.deepEqual(calls, [
    ['match', 'drop', 7], ['tournament', 'drop', 7],
    ['match', 'pause', 3], ['tournament', 'pause', 3],
    ['match', 'dice', '7', [6, 6, 1]], ['tournament', 'dice', '7', [6, 6, 1]],
    ['match', 'pause', 0], ['tournament', 'pause', 0],
    ['match', 'end', 7, { winnerId: 900001, drop: 'after-state' }], ['tournament', 'end', 7, { winnerId: 900001, drop: 'after-state' }],
    ['match', 'end', 8, { winnerId: 1, drop: null }], ['tournament', 'end', 8, { winnerId: 1, drop: null }],
    ['match', 'leave', 7, '900001'], ['tournament', 'leave', 7, '900001'],
    ['match', 'expire', 7, 3], ['tournament', 'expire', 7, 3],
    ['match', 'reset'], ['tournament', 'reset'],
  ]);
  assert.equal(state.userByMobile('9400000001'), null);
  assert.ok(state.userByMobile(state.config.demoMobile));
});
