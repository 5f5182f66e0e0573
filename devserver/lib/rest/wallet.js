'use strict';
const crypto = require('node:crypto');
const express = require('express');
const { ApiError, ok, route, bodyOf, text } = require('./http');
const { walletView, maskDigits } = require('./views');
const {
  GST_PERCENT, TDS_PERCENT, toPaise, toRupees, parseAmount, gstOnDeposit, financialYear, tdsOnWithdrawal,
} = require('./money');

const ORDER_TTL_MS = 30 * 60 * 1000;
const UPI_ID = /^[A-Za-z0-9._-]{2,256}@[A-Za-z][A-Za-z0-9]{1,63}$/;

const rupee = (paise) => `₹${toRupees(paise)}`;

function amountOf(value, maxRupees) {
  const paise = parseAmount(value);
  if (paise === null || paise <= 0) throw new ApiError(400, 'Please enter a valid amount');
  if (paise > toPaise(maxRupees)) throw new ApiError(400, `The amount may be at most ₹${maxRupees}`);
  return paise;
}

// What the financial year so far means for TDS: deposits, gross withdrawals,
// the balance at its start and what was already taxed, all in paise.
function yearFigures(state, user, now = new Date()) {
  const fy = financialYear(now);
  const inYear = (at) => {
    const t = Date.parse(at);
    return t >= fy.start.getTime() && t < fy.end.getTime();
  };
  let opening = 0;
  let deposits = 0;
  for (const e of state.data.ledger) {
    if (e.userId !== user.id) continue;
    if (Date.parse(e.createdAt) < fy.start.getTime()) {
      opening += toPaise(e.deposit) + toPaise(e.bonus) + toPaise(e.winnings);
    } else if (inYear(e.createdAt) && e.type === 'Deposit') {
      deposits += toPaise(e.depositAmount ?? e.deposit);
    }
  }
  let withdrawals = 0;
  let taxed = 0;
  let tds = 0;
  for (const w of state.data.withdrawals) {
    if (w.userId !== user.id || !inYear(w.createdAt) || w.status === 'Rejected') continue;
    withdrawals += toPaise(w.amount);
    taxed += toPaise(w.netWinnings);
    tds += toPaise(w.tdsAmount);
  }
  return { fy, opening: Math.max(0, opening), deposits, withdrawals, taxed, tds };
}

function orderView(order) {
  return {
    orderId: order.orderId,
    amount: order.amount,
    govtTax: order.govtTax,
    discountPoints: order.discountPoints,
    totalPayable: order.totalPayable,
    status: order.status,
    createdAt: order.createdAt,
  };
}

// Deposits with GST, the local payment page's order API, withdrawals with
// TDS and the statements.
function walletRoutes({ state, config, auth }) {
  const r = express.Router();

  r.get('/user/get-gst-details', auth, route((req, res) => {
    const amount = amountOf(req.query.amount, config.maxDeposit);
    const tax = gstOnDeposit(amount);
    ok(res, {
      depositAmount: toRupees(amount),
      govtTax: toRupees(tax),
      discountPoints: toRupees(tax),
      currentBalance: walletView(req.user).wallet,
      totalPayable: toRupees(amount + tax),
      gstPercent: GST_PERCENT,
    });
  }));

  r.post('/wallet/add-amount', auth, route((req, res) => {
    const body = bodyOf(req);
    const amount = amountOf(body.amount, config.maxDeposit);
    const mobile = text(body, 'mobile', { max: 16 });
    if (mobile && mobile !== req.user.mobile) throw new ApiError(400, 'The mobile number does not match your account');
    const tax = gstOnDeposit(amount);
    const order = {
      orderId: crypto.randomBytes(16).toString('hex'),
      userId: req.user.id,
      amount: toRupees(amount),
      govtTax: toRupees(tax),
      discountPoints: toRupees(tax),
      totalPayable: toRupees(amount + tax),
      status: 'pending',
      createdAt: new Date().toISOString(),
    };
    state.data.orders.push(order);
    state.save();
    ok(res, { payment_link: `${state.publicBase}/pay/${order.orderId}`, ...orderView(order) });
  }));

  // The payment page has no token: the unguessable order id is its key.
  const findOrder = (id) => {
    const order = /^[a-f0-9]{32}$/.test(id) ? state.data.orders.find((o) => o.orderId === id) : null;
    if (!order) throw new ApiError(404, 'Payment not found');
    if (order.status === 'pending' && Date.now() - Date.parse(order.createdAt) > ORDER_TTL_MS) {
      order.status = 'expired';
      state.save();
    }
    return order;
  };

  r.get('/wallet/order/:id', route((req, res) => ok(res, orderView(findOrder(req.params.id)))));

  r.post('/wallet/order/:id/pay', route((req, res) => {
    const order = findOrder(req.params.id);
    if (order.status !== 'pending') throw new ApiError(409, `This payment is already ${order.status}`);
    const user = state.userById(order.userId);
    if (!user) throw new ApiError(404, 'Payment not found');
    const amount = toPaise(order.amount);
    const bonus = toPaise(order.discountPoints);
    state.addLedger(user.id, 'Deposit', { deposit: amount, bonus }, {
      note: `Deposit of ${rupee(amount)}; GST ${rupee(bonus)} paid and credited as bonus`,
      depositAmount: order.amount,
      gstPaid: order.govtTax,
      orderId: order.orderId,
    });
    order.status = 'paid';
    order.paidAt = new Date().toISOString();
    state.save();
    ok(res, { message: `${rupee(amount)} added to your wallet`, ...orderView(order), balance: walletView(user) });
  }));

  r.post('/wallet/order/:id/cancel', route((req, res) => {
    const order = findOrder(req.params.id);
    if (order.status !== 'pending') throw new ApiError(409, `This payment is already ${order.status}`);
    order.status = 'cancelled';
    state.save();
    ok(res, { message: 'Payment cancelled', ...orderView(order) });
  }));

  r.post('/user/withdraw-request', auth, route((req, res) => {
    const user = req.user;
    const body = bodyOf(req);
    const amount = amountOf(body.amount, config.maxWithdrawal);
    if (user.kyc !== 'Yes') throw new ApiError(403, 'Please complete your KYC before withdrawing');
    const transferType = text(body, 'transferType', { max: 2 });
    const bank = state.data.bankAccounts[user.id];
    let destination;
    if (transferType === '2') {
      const upiId = text(body, 'upiId', { max: 300 });
      if (!UPI_ID.test(upiId)) throw new ApiError(400, 'Please enter a valid UPI id (for example name@bank)');
      destination = { transferType: '2', upiId };
    } else if (transferType === '1' || transferType === '') {
      if (!bank) throw new ApiError(400, 'Please add Bank Details from My Profile');
      if (transferType === '1') {
        const ifsc = text(body, 'ifscCode', { max: 11 }).toUpperCase();
        const account = text(body, 'bankAccountNo', { max: 18 });
        if (ifsc !== bank.ifscCode || account !== bank.bankAccountNo) {
          throw new ApiError(400, 'The bank account does not match the one in your profile');
        }
      }
      destination = { transferType: '1', ifscCode: bank.ifscCode, bankAccountNo: bank.bankAccountNo };
    } else {
      throw new ApiError(400, 'Unknown transfer type');
    }
    const winnings = toPaise(user.wallet.winnings);
    if (amount > winnings) {
      throw new ApiError(400, `Insufficient winning balance, you can withdraw up to ${rupee(winnings)}`);
    }
    const year = yearFigures(state, user);
    const { netWinningsPaise, tdsPaise } = tdsOnWithdrawal({
      withdrawalsPaise: year.withdrawals + amount,
      depositsPaise: year.deposits,
      openingPaise: year.opening,
      taxedPaise: year.taxed,
    });
    const id = state.data.seq.withdrawal++;
    const withdrawal = {
      id,
      userId: user.id,
      amount: toRupees(amount),
      tdsAmount: toRupees(tdsPaise),
      netAmount: toRupees(amount - tdsPaise),
      netWinnings: toRupees(netWinningsPaise),
      financialYear: year.fy.label,
      status: 'Pending',
      ...destination,
      createdAt: new Date().toISOString(),
    };
    state.data.withdrawals.push(withdrawal);
    state.addLedger(user.id, 'Withdraw', { winnings: -amount }, {
      note: `Withdrawal #${id}, TDS ${rupee(tdsPaise)}`,
      withdrawalId: id,
      tdsAmount: withdrawal.tdsAmount,
    });
    state.save();
    ok(res, tdsPaise > 0
      ? `Withdraw request of ${rupee(amount)} received. TDS ${rupee(tdsPaise)} deducted, ${rupee(amount - tdsPaise)} will be transferred.`
      : `Withdraw request of ${rupee(amount)} received. No TDS is due, ${rupee(amount)} will be transferred.`);
  }));

  r.get('/user/get-withdraw-request', auth, (req, res) => {
    const rows = state.data.withdrawals
      .filter((w) => w.userId === req.user.id)
      .reverse()
      .map((w) => ({
        id: w.id,
        amount: w.amount,
        tdsAmount: w.tdsAmount,
        netAmount: w.netAmount,
        netWinnings: w.netWinnings,
        status: w.status,
        transferType: w.transferType,
        upiId: w.upiId || null,
        bankAccountNo: w.bankAccountNo ? maskDigits(w.bankAccountNo) : null,
        ifscCode: w.ifscCode || null,
        financialYear: w.financialYear,
        createdAt: w.createdAt,
      }));
    ok(res, rows);
  });

  r.get('/user/get-transaction', auth, (req, res) => {
    const rows = state.data.ledger
      .filter((e) => e.userId === req.user.id)
      .reverse()
      .map((e) => {
        const cash = toPaise(e.deposit) + toPaise(e.winnings);
        const bonus = toPaise(e.bonus);
        return {
          id: e.id,
          transactionId: e.transactionId,
          type: e.type,
          direction: cash + bonus >= 0 ? 'credit' : 'debit',
          cash: toRupees(Math.abs(cash)),
          bonus: toRupees(Math.abs(bonus)),
          winning: toRupees(Math.abs(toPaise(e.winnings))),
          amount: toRupees(Math.abs(cash + bonus)),
          note: e.note || '',
          createdAt: e.createdAt,
        };
      });
    ok(res, rows);
  });

  r.get('/user/get-tds-details', auth, (req, res) => {
    const y = yearFigures(state, req.user);
    ok(res, {
      financialYear: y.fy.label,
      totalAmount: toRupees(y.withdrawals),
      tdsAmount: toRupees(y.tds),
      netWinnings: toRupees(y.taxed),
      totalDeposits: toRupees(y.deposits),
      openingBalance: toRupees(y.opening),
      tdsPercent: TDS_PERCENT,
    });
  });

  return r;
}

module.exports = { walletRoutes, yearFigures };
