'use strict';
// A scripted stand-in for the REST API's account endpoints (profile, e-mail code, picture,
// KYC, logout) for the account screens' tests: rest_peer.js (see there for the commands and
// the arguments) with the answers the real API gives when all goes well, and a few pictures
// under /files/.
const zlib = require('node:zlib');

const port = Number(String(process.argv[2] || '3000').split(',')[0]);
const host = process.argv[3] || '127.0.0.1';

// A small opaque PNG of one colour.
function png(w, h, rgb) {
  const crcTable = [];
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crcTable[n] = c >>> 0;
  }
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const td = Buffer.concat([Buffer.from(type), data]);
    const c = Buffer.alloc(4);
    c.writeUInt32BE(crc(td));
    return Buffer.concat([len, td, c]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  const raw = Buffer.alloc((w * 3 + 1) * h);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) raw.set(rgb, y * (w * 3 + 1) + 1 + x * 3);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const pictures = {
  '/files/avatar.png': png(64, 64, [0x20, 0xa0, 0x60]),
  '/files/pan.png': png(80, 50, [0xe0, 0x40, 0x40]),
  '/files/front.png': png(80, 50, [0x40, 0x40, 0xe0]),
  '/files/back.png': png(80, 50, [0xe0, 0xe0, 0x40]),
};

const okData = (data) => ({ status: 200, body: JSON.stringify({ code: 200, data }) });

// What the real API answers when all goes well.
function defaultAnswer(method, path) {
  const bare = path.split('?')[0];
  if (method === 'GET' && bare === '/api/user/profile') {
    return okData({
      userData: {
        id: 7, username: 'tester', name: 'Test Player', mobile: '9876543210',
        email: 'tester@example.com', isEmailVerified: true, kyc: 'No', profilePic: '',
      },
    });
  }
  if (method === 'GET' && bare.startsWith('/api/user/game/info/')) {
    return okData({ wins: 3, info: [{ gamePlayed: 7, WinningAmount: 1250 }], lost: 4 });
  }
  if (method === 'PUT' && bare.startsWith('/api/user/')) return okData({ message: 'Profile updated successfully' });
  if (method === 'GET' && bare.startsWith('/api/user/send-otp/')) return okData({ message: 'OTP sent' });
  if (method === 'POST' && bare.startsWith('/api/user/verify-otp')) return okData({ message: 'Email verified successfully' });
  if (method === 'POST' && bare === '/api/user/profile-picture') return okData({ key: 'key-1' });
  if (method === 'GET' && bare === '/api/user/profile-picture') {
    return okData({ key: 'key-1', url: `http://${host}:${port}/files/avatar.png` });
  }
  if (method === 'GET' && bare === '/api/user/get-kyc-details') {
    return { status: 200, body: JSON.stringify({ code: 200, message: 'No KYC details found' }) };
  }
  if (method === 'POST' && bare === '/api/user/user-kyc') return okData('KYC documents uploaded successfully');
  if (method === 'GET' && bare === '/api/user/logout') return okData({ message: 'Logged out successfully' });
  if (method === 'GET' && pictures[bare]) return { status: 200, raw: pictures[bare], type: 'image/png' };
  return { status: 404, body: JSON.stringify({ code: 404, errorMessage: 'Not found' }) };
}

module.exports = { defaultAnswer };
if (require.main === module) require('./rest_peer').run({ defaultAnswer });
