'use strict';
// A scripted stand-in for every REST endpoint the app's screens call, for tests that walk
// through many screens: rest_peer.js (see there for the commands and the arguments) with the
// answers the real API gives when all goes well. Listens on the API's port and the match
// server's (the online-player count), "3000,3003".
const login = require('./login_peer');
const account = require('./account_peer');

const ok = (data) => ({ status: 200, body: JSON.stringify({ code: 200, data }) });

const user = {
  id: 42, username: 'meera', name: 'Meera', mobile: '9000000042', email: 'm@example.com',
  isEmailVerified: true, referralCode: 'R42', wallet: '2750', mainBalance: '500', bonus: '50',
  winning: '1000', kyc: 'Yes', profilePic: '',
};

// Answers for the lobby, wallet, referral and table endpoints; null for the others.
function more(method, path) {
  const bare = path.split('?')[0];
  const get = method === 'GET';
  const post = method === 'POST';
  if (get && bare === '/api/user/profile') return ok({ userData: user });
  if (get && bare === '/api/game/type') {
    return ok([
      { id: 1, name: 'CLASSIC LUDO', description: 'All four home', status: '1' },
      { id: 2, name: 'QUICK LUDO', description: 'Two home', status: '1' },
      { id: 3, name: 'TOURNAMENTS', description: 'Knock-out', status: '1' },
    ]);
  }
  if (get && bare === '/api/game/varient') {
    return ok([{ id: 1, value: 10, status: '1' }, { id: 2, value: 50, status: '1' }]);
  }
  if (get && bare === '/api/game') return ok([{ id: 77 }]);
  if (get && bare === '/player-count') return { status: 200, body: JSON.stringify({ success: true, count: 12 }) };
  if (get && bare.startsWith('/api/user/leaderboard')) {
    return ok([{ rank: 1, name: 'Asha', gamePlayed: 9, amount: 900 }, { rank: 2, name: 'Ravi', gamePlayed: 7, amount: 700 }]);
  }
  if (get && bare === '/api/game/history') {
    return ok([{ game: { game_type: { name: 'CLASSIC LUDO' } }, betAmount: 10, winAmount: 18, createdAt: '2026-12-01T10:00:00Z' }]);
  }
  if (get && bare === '/api/game/tournament-history') {
    return ok([{ title: 'Sunday Cup', entryFee: 10, winningAmount: 100, createdAt: '2026-12-01T10:00:00Z' }]);
  }
  if (post && bare === '/api/wallet/add-amount') return ok({ payment_link: 'https://pay.example.com/p/1' });
  if (get && bare === '/api/user/get-gst-details') {
    return ok({ currentBalance: 1550, depositAmount: 100, govtTax: 18, discountPoints: 18 });
  }
  if (get && bare === '/api/user/get-transaction') {
    return ok([{ transactionId: 'T1', cash: 100, bonus: 0, type: 'deposit', createdAt: '2026-12-01T10:00:00Z' }]);
  }
  if (get && bare === '/api/user/get-withdraw-request') {
    return ok([{ amount: 100, tdsAmount: 0, status: 'pending', createdAt: '2026-12-01T10:00:00Z' }]);
  }
  if (get && bare === '/api/user/get-tds-details') return ok({ totalAmount: 1000, tdsAmount: 0 });
  if (post && bare === '/api/user/withdraw-request') return ok('Withdraw request sent');
  if (get && bare === '/api/user/get-bank-account') {
    return ok({
      accountHolderName: 'MEERA', bankAccountNo: '123456789012', bankName: 'State Bank',
      ifscCode: 'SBIN0001234', bankAddress: 'Main Road',
    });
  }
  if (post && bare === '/api/user/add-bank-account') return ok({ message: 'Bank account added' });
  if (get && bare === '/api/user/get-referral-amount') return ok({ referral_amount: 50 });
  if (get && bare.startsWith('/api/user/get-referral-history/')) return ok([{ name: 'Asha', referralUserBonus: 25 }]);
  if (post && bare === '/api/user/user-referral') return ok({ message: 'Referral code applied' });
  if (get && bare === '/api/user/get-chat-template') return ok([{ title: 'Well played' }]);
  return null;
}

function defaultAnswer(method, path, body) {
  const answer = more(method, path);
  if (answer) return answer;
  const fromLogin = login.defaultAnswer(method, path, body);
  if (fromLogin.status !== 404) return fromLogin;
  return account.defaultAnswer(method, path, body);
}

require('./rest_peer').run({ defaultAnswer });
