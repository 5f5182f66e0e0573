'use strict';
// What the backend offers when its state is first created: game types, entry
// fees, the playable games, chat phrases and emoji.

const COMMISSION_PERCENT = 10;

const GAME_TYPES = [
  { id: 1, name: 'CLASSIC LUDO', description: 'Take all 4 of your gotis home to win', mode: 'classic', status: '1' },
  { id: 2, name: 'QUICK LUDO', description: 'Take only 2 gotis home to win, against the clock', mode: 'quick', status: '1' },
  { id: 3, name: 'TOURNAMENTS', description: 'Knock-out tournaments, played round by round', mode: 'tournament', status: '1' },
];

// Entry fees; each variant seats a fixed number of players.
const VARIANTS = [
  { id: 1, value: 10, players: 2, status: '1' },
  { id: 2, value: 50, players: 2, status: '1' },
  { id: 3, value: 100, players: 4, status: '1' },
  { id: 4, value: 500, players: 2, status: '1' },
];

const TIME_LIMIT_SEC = { classic: 1800, quick: 600 };

function buildGames() {
  const games = [];
  for (const type of GAME_TYPES) {
    if (type.mode === 'tournament') continue;
    for (const v of VARIANTS) {
      const pot = v.value * v.players;
      games.push({
        id: games.length + 1,
        gameTypeId: String(type.id),
        varientId: String(v.id),
        name: `${type.name} ${v.players} PLAYERS`,
        mode: type.mode,
        players: v.players,
        entryFee: v.value,
        winningAmount: Math.round(pot * (100 - COMMISSION_PERCENT)) / 100,
        timeLimitSec: TIME_LIMIT_SEC[type.mode],
        status: '1',
      });
    }
  }
  return games;
}

const CHAT_TEMPLATES = [
  'Hi, good luck!',
  'Well played!',
  'Nice move!',
  'Hurry up please',
  'Oops!',
  'That was close',
  'You are lucky today',
  'Thank you',
  'Good game',
  'Bye',
].map((title, i) => ({ id: i + 1, title }));

const EMOJIS = [
  ['0001F600', 'grinning face'],
  ['0001F602', 'face with tears of joy'],
  ['0001F603', 'smiling face with open mouth'],
  ['0001F609', 'winking face'],
  ['0001F60D', 'smiling face with heart-eyes'],
  ['0001F60E', 'smiling face with sunglasses'],
  ['0001F61C', 'winking face with tongue'],
  ['0001F621', 'pouting face'],
  ['0001F622', 'crying face'],
  ['0001F62D', 'loudly crying face'],
  ['0001F631', 'face screaming in fear'],
  ['0001F44D', 'thumbs up'],
  ['0001F44F', 'clapping hands'],
  ['0001F64F', 'folded hands'],
  ['0001F389', 'party popper'],
  ['0001F525', 'fire'],
].map(([code, name], i) => ({ id: i + 1, unicode_text: code, name }));

module.exports = { GAME_TYPES, VARIANTS, CHAT_TEMPLATES, EMOJIS, buildGames, COMMISSION_PERCENT };
