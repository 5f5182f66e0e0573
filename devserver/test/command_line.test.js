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

test('the clocks end-to-end tests shorten or lengthen take whole seconds', () => {
  const o = parseArgs(['--match-seconds', '600', '--turn-seconds', '90', '--round-pause-seconds', '0',
    '--kyc-review-seconds', '3600']);
  assert.deepEqual([o.matchSeconds, o.turnSeconds, o.roundPauseSeconds, o.kycReviewSeconds], [600, 90, 0, 3600]);
  for (const bad of [['--turn-seconds', '0'], ['--turn-seconds', '1.5'], ['--round-pause-seconds', '-1'],
    ['--kyc-review-seconds', '-1']]) {
    assert.throws(() => parseArgs(bad), /whole number/, bad.join(' '));
  }
});
