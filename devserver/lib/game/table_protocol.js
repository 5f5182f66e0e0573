'use strict';
// The in-match requests, the same on the match and the tournament server:
// "move" (roll or token move), "skipTurn", "sendMessage", "getEmojis".

const { ROLL_POS } = require('./rules');
const { parsePayload, parseId, parseText, toInt } = require('./server_common');

const MAX_CHAT_LENGTH = 500;

// hooks: {
//   tableById(gameId) -> Table | null
//   tableOfUser(userId) -> Table | null   (the table the user sits at now)
//   error(socket, message)                (the server's "gameError" form)
//   emojis() -> [{ unicode_text }]
//   received                              (a ReceivedCounts: rolls and moves are counted)
//   log(text)
// }
function attachTableEvents(socket, hooks) {
  const invalid = (message) => socket.emit('INVALID', { message });
  // A fault in a handler is logged and answered; it never takes the server down.
  const on = (event, fn) => socket.on(event, (...args) => {
    try {
      fn(...args);
    } catch (err) {
      hooks.log(`${event} failed: ${err.stack || err}`);
      hooks.error(socket, 'Server error');
    }
  });

  on('move', (raw) => {
    const p = parsePayload(raw);
    const gameId = p && parseText(p.gameId);
    const playerId = p && parseId(p.playerId);
    const pos = p && toInt(p.pos);
    const number = p && (p.number === undefined || p.number === null ? 0 : toInt(p.number));
    const sender = socket.data.userId || playerId;
    if (playerId && pos !== null) hooks.received.add(sender, pos === ROLL_POS ? 'rolls' : 'moves');
    if (!gameId || !playerId || pos === null || number === null) {
      hooks.error(socket, 'Malformed move: gameId, playerId and pos are required');
      return;
    }
    const table = hooks.tableById(gameId);
    if (!table) {
      hooks.error(socket, 'Game not found');
      return;
    }
    if (socket.data.userId && socket.data.userId !== playerId) {
      hooks.error(socket, 'That player is not yours');
      return;
    }
    const result = pos === ROLL_POS ? table.roll(playerId) : table.move(playerId, pos, number);
    if (result.ok) return;
    hooks.received.add(sender, 'refused');
    if (result.invalid) invalid(result.error);
    else hooks.error(socket, result.error);
  });

  on('skipTurn', (raw, ack) => {
    const reply = typeof ack === 'function' ? ack : null;
    const p = parsePayload(raw);
    const gameId = p && parseText(p.gameId);
    const table = gameId ? hooks.tableById(gameId) : null;
    const userId = socket.data.userId;
    let result;
    if (!gameId) result = { ok: false, error: 'Malformed skipTurn: gameId is required' };
    else if (!table) result = { ok: false, error: 'Game not found' };
    else if (!userId) result = { ok: false, error: 'Register or rejoin first' };
    else result = table.skip(userId);
    if (reply) {
      reply(result.ok ? { success: true } : { success: false, message: result.error });
      return;
    }
    if (result.ok) return;
    if (result.invalid) invalid(result.error);
    else hooks.error(socket, result.error);
  });

  on('sendMessage', (raw) => {
    const p = parsePayload(raw);
    if (!p || typeof p.text !== 'string') {
      hooks.error(socket, 'Malformed message: text is required');
      return;
    }
    if (p.text.length > MAX_CHAT_LENGTH) {
      hooks.error(socket, `Messages are limited to ${MAX_CHAT_LENGTH} characters`);
      return;
    }
    const senderId = socket.data.userId || parseId(p.senderId);
    const tableId = parseText(p.tableId);
    const table = (tableId && hooks.tableById(tableId)) || (senderId && hooks.tableOfUser(senderId));
    if (!table || !senderId || !table.hasPlayer(senderId)) {
      hooks.error(socket, 'You are not at this table');
      return;
    }
    table.emit('getMessage', { senderId, text: p.text });
  });

  on('getEmojis', () => {
    socket.emit('emojisList', { emojisList: hooks.emojis() });
  });
}

module.exports = { attachTableEvents };
