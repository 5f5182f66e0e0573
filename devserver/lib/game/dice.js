'use strict';
const crypto = require('node:crypto');

// mulberry32: small, fast and good enough for dice; the same seed gives the same rolls.
function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// One per server. Each table gets its own stream (seeded from the server seed
// and the table's sequence number, so concurrent tables stay reproducible);
// values queued with setNext() for a player come first.
class Dice {
  constructor({ seed = null } = {}) {
    this.seed = seed === null || seed === undefined || seed === '' ? null : Number(seed) >>> 0;
    this.forced = new Map();
    this.tables = 0;
  }

  setNext(playerId, values) {
    const list = Array.isArray(values) ? values : [values];
    const clean = list.map(Number);
    if (!clean.length || clean.some((v) => !Number.isInteger(v) || v < 1 || v > 6)) {
      throw new Error('dice values must be whole numbers from 1 to 6');
    }
    this.forced.set(String(playerId), clean);
  }

  forTable() {
    this.tables += 1;
    const rng = this.seed === null ? null : mulberry32(this.seed + this.tables * 7919);
    return {
      next: (playerId) => {
        const queue = this.forced.get(String(playerId));
        if (queue && queue.length) {
          const v = queue.shift();
          if (!queue.length) this.forced.delete(String(playerId));
          return v;
        }
        return rng ? 1 + Math.floor(rng() * 6) : crypto.randomInt(1, 7);
      },
    };
  }

  clear() {
    this.forced.clear();
  }
}

module.exports = { Dice, mulberry32 };
