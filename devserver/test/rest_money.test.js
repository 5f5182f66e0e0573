'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { startBackend, signUp } = require('../lib/rest/testing');
const { State } = require('../lib/state');
const { financialYear, tdsOnWithdrawal, toPaise } = require('../lib/rest/money');

async function deposit(b, token, amount) {
  const r = await b.api('POST', '/api/wallet/add-amount', { token, body: { amount: String(amount), mobile: '' } });
  assert.equal(r.status, 200, r.text);
  const orderId = r.json.data.payment_link.split('/').pop();
  const paid = await b.api('POST', `/api/wallet/order/${orderId}/pay`);
  assert.equal(paid.status, 200, paid.text);
  return r.json.data;
}

const profile = async (b, token) => (await b.api('GET', '/api/user/profile', { token })).json.data.userData;

test('deposit: GST on top, payment page, wallet credit', async (t) => {
  const b = await startBackend();
  t.after(() => b.close());
  const { user, token } = await signUp(b, '9700000001');

  const gst = await b.api('GET', '/api/user/get-gst-details?amount=250', { token });
  assert.equal(gst.status, 200);
  assert.deepEqual(
    [gst.json.data.depositAmount, gst.json.data.govtTax, gst.json.data.discountPoints, gst.json.data.currentBalance],
    [250, 70, 70, 0],
  );
  // 28% of 55 is 15.4, not 15.400000000000002.
  assert.equal((await b.api('GET', '/api/user/get-gst-details?amount=55', { token })).json.data.govtTax, 15.4);
  for (const bad of ['0', '-5', 'abc', '12.345', '', '1e3', '100000000']) {
    const r = await b.api('GET', `/api/user/get-gst-details?amount=${encodeURIComponent(bad)}`, { token });
    assert.equal(r.status, 400, `amount ${JSON.stringify(bad)}`);
  }
  assert.equal((await b.api('POST', '/api/wallet/add-amount', { token, body: { amount: '100', mobile: '9999999999' } })).status, 400);

  const r = await b.api('POST', '/api/wallet/add-amount', { token, body: { amount: '250', mobile: user.mobile } });
  assert.equal(r.status, 200, r.text);
  const link = r.json.data.payment_link;
  assert.ok(link.startsWith(`${b.base}/pay/`), link);
  // Nothing is credited before "Pay".
  assert.equal((await profile(b, token)).wallet, 0);
  const page = await fetch(link);
  assert.equal(page.status, 200);
  assert.match(await page.text(), /id="pay"/);
  const policy = await fetch(`${b.base}/pages/tds-policy`);
  assert.equal(policy.status, 200);
  assert.match(await policy.text(), /TDS/);
  const orderId = link.split('/').pop();
  const order = (await b.api('GET', `/api/wallet/order/${orderId}`)).json.data;
  assert.deepEqual([order.amount, order.govtTax, order.totalPayable, order.status], [250, 70, 320, 'pending']);
  assert.equal((await b.api('POST', `/api/wallet/order/${orderId}/pay`)).status, 200);
  assert.equal((await b.api('POST', `/api/wallet/order/${orderId}/pay`)).status, 409, 'a payment credits once');
  assert.equal((await b.api('GET', `/api/wallet/order/${'0'.repeat(32)}`)).status, 404);

  const p = await profile(b, token);
  assert.deepEqual([p.mainBalance, p.bonus, p.winning, p.wallet], [250, 70, 0, 320]);
  assert.equal((await b.api('GET', '/api/user/get-gst-details?amount=10', { token })).json.data.currentBalance, 320);
  const txns = (await b.api('GET', '/api/user/get-transaction', { token })).json.data;
  assert.equal(txns.length, 1);
  assert.deepEqual([txns[0].type, txns[0].cash, txns[0].bonus], ['Deposit', 250, 70]);
  assert.match(txns[0].transactionId, /^TXN/);
});

test('withdrawal: KYC, destination and TDS on net winnings', async (t) => {
  const b = await startBackend();
  t.after(() => b.close());
  const { user, token } = await signUp(b, '9700000002');
  const withdraw = (body) => b.api('POST', '/api/user/withdraw-request', { token, body });

  await deposit(b, token, 100);
  b.state.creditWinnings(user.id, 300, 'test prize');

  assert.equal((await withdraw({ amount: '50' })).status, 403, 'KYC first');
  b.state.userById(user.id).kyc = 'Yes';
  assert.match((await withdraw({ amount: '50' })).json.errorMessage, /Bank Details/);
  await b.api('POST', '/api/user/add-bank-account', {
    token,
    body: { accountHolderName: 'RAVI K', bankName: 'HDFC', bankAddress: 'Delhi', ifscCode: 'HDFC0000123', bankAccountNo: '5000123456' },
  });
  const refusals = [
    [{ amount: '0' }, 400],
    [{ amount: 'ten' }, 400],
    [{ amount: '301' }, 400], // more than the winnings
    [{ amount: '10', transferType: '2', upiId: 'no-at-sign' }, 400],
    [{ amount: '10', transferType: '1', ifscCode: 'HDFC0000123', bankAccountNo: '999' }, 400],
    [{ amount: '10', transferType: '7' }, 400],
  ];
  for (const [body, status] of refusals) assert.equal((await withdraw(body)).status, status, JSON.stringify(body));

  // Net winnings = 250 withdrawn - 100 deposited - 0 opening = 150; TDS 30% = 45.
  const first = await withdraw({ amount: '250', transferType: '1', ifscCode: 'hdfc0000123', bankAccountNo: '5000123456' });
  assert.equal(first.status, 200, first.text);
  assert.equal(typeof first.json.data, 'string');
  assert.match(first.json.data, /TDS ₹45/);
  // Cumulative: 300 - 100 - 0 - 150 already taxed = 50; TDS 15.
  const second = await withdraw({ amount: '50', transferType: '2', upiId: 'ravi.k@okhdfc' });
  assert.equal(second.status, 200, second.text);

  const rows = (await b.api('GET', '/api/user/get-withdraw-request', { token })).json.data;
  assert.deepEqual(rows.map((w) => [w.amount, w.tdsAmount, w.netAmount, w.status]), [[50, 15, 35, 'Pending'], [250, 45, 205, 'Pending']]);
  assert.equal(rows[1].bankAccountNo, 'XXXXXX3456');
  const tds = (await b.api('GET', '/api/user/get-tds-details', { token })).json.data;
  assert.deepEqual([tds.totalAmount, tds.tdsAmount, tds.netWinnings, tds.totalDeposits], [300, 60, 200, 100]);
  assert.equal((await profile(b, token)).winning, 0);

  // Withdrawing less than was deposited this year owes no TDS.
  const { user: u2, token: t2 } = await signUp(b, '9700000003');
  await deposit(b, t2, 500);
  b.state.creditWinnings(u2.id, 200, 'prize');
  b.state.userById(u2.id).kyc = 'Yes';
  const r = await b.api('POST', '/api/user/withdraw-request', { token: t2, body: { amount: '200', transferType: '2', upiId: 'u2@upi' } });
  assert.equal(r.status, 200, r.text);
  assert.equal(b.state.data.withdrawals.at(-1).tdsAmount, 0);

  // A balance carried in from an earlier year is not this year's winnings:
  // 500 withdrawn - 0 deposited - 400 opening = 100, TDS 30.
  const { user: u3, token: t3 } = await signUp(b, '9700000004');
  const old = b.state.addLedger(u3.id, 'Winning', { winnings: toPaise(400) }, { note: 'last year' });
  old.createdAt = new Date(Date.now() - 2 * 365 * 24 * 3600 * 1000).toISOString();
  b.state.creditWinnings(u3.id, 100, 'prize');
  b.state.userById(u3.id).kyc = 'Yes';
  const r3 = await b.api('POST', '/api/user/withdraw-request', { token: t3, body: { amount: '500', transferType: '2', upiId: 'u3@upi' } });
  assert.equal(r3.status, 200, r3.text);
  const tds3 = (await b.api('GET', '/api/user/get-tds-details', { token: t3 })).json.data;
  assert.deepEqual([tds3.openingBalance, tds3.tdsAmount, tds3.netWinnings], [400, 30, 100]);
});

test('entry fees: deposited first, then bonus, then winnings; a refund goes back where it came from', () => {
  const state = new State({ dataDir: null });
  const user = state.createUser({ mobile: '9600000001', passwordHash: 'x' });
  state.addLedger(user.id, 'Deposit', { deposit: toPaise(30), bonus: toPaise(20), winnings: toPaise(100) }, { depositAmount: 30 });
  const cases = [
    [10, { deposit: 20, bonus: 20, winnings: 100 }],
    [50, { deposit: 0, bonus: 0, winnings: 90 }],
  ];
  for (const [fee, after] of cases) {
    assert.deepEqual(state.chargeEntryFee(user.id, fee, 'match'), { ok: true });
    assert.deepEqual(user.wallet, after);
  }
  assert.deepEqual(state.chargeEntryFee(user.id, 91, 'match'), { ok: false, error: 'Insufficient balance' });
  assert.deepEqual(user.wallet, { deposit: 0, bonus: 0, winnings: 90 });
  state.refund(user.id, 50, 'match cancelled');
  assert.deepEqual(user.wallet, { deposit: 20, bonus: 20, winnings: 100 });
  state.creditWinnings(user.id, 18, 'won');
  assert.equal(user.wallet.winnings, 118);
  assert.deepEqual(state.data.ledger.filter((e) => e.userId === user.id).map((e) => e.type), ['Deposit', 'Entry Fee', 'Entry Fee', 'Refund', 'Winning']);
});

test('TDS counts the opening balance and the financial year starts on 1 April in India', () => {
  assert.deepEqual(
    tdsOnWithdrawal({ withdrawalsPaise: 100000, depositsPaise: 20000, openingPaise: 30000, taxedPaise: 0 }),
    { netWinningsPaise: 50000, tdsPaise: 15000 },
  );
  assert.deepEqual(
    tdsOnWithdrawal({ withdrawalsPaise: 100000, depositsPaise: 80000, openingPaise: 30000, taxedPaise: 0 }),
    { netWinningsPaise: 0, tdsPaise: 0 },
  );
  // 31 March 23:59 IST is 18:29 UTC; 1 April 00:00 IST is 31 March 18:30 UTC.
  assert.equal(financialYear(new Date('2025-03-31T18:29:00Z')).label, '2024-25');
  assert.equal(financialYear(new Date('2025-03-31T18:30:00Z')).label, '2025-26');
  assert.equal(financialYear(new Date('2025-03-31T18:30:00Z')).start.toISOString(), '2025-03-31T18:30:00.000Z');
});
