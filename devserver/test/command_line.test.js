'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { parseArgs } = require('../index');

test('--host takes a loopback address only', () => {
  assert.equal(parseArgs(['--host', '127.100.2.3']).host, '127.100.2.3');
  assert.equal(parseArgs([]).host, undefined);  // 127.0.0.1
  for (const bad of ['0.0.0.0', '10.0.0.1', '127.0.0.256', 'localhost', '127.1']) {
    assert.throws(() => parseArgs(['--host', bad]), /loopback/, bad);
  }
});
