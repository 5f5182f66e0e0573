'use strict';
// Money is kept in rupees in the stored state (readable JSON) and computed in
// whole paise, so that 28% of 50 is 14 and not 14.000000000000002.

const GST_PERCENT = 28;
const TDS_PERCENT = 30;
// Indian Standard Time, UTC+05:30, which decides where a financial year starts.
const IST_OFFSET_MS = 330 * 60 * 1000;

function toPaise(rupees) {
  return Math.round(Number(rupees) * 100);
}

function toRupees(paise) {
  return Math.round(paise) / 100;
}

// Parses an amount typed by a user: digits with at most two decimals.
// Returns paise, or null when the text is not such an amount.
function parseAmount(value) {
  if (typeof value === 'number') value = String(value);
  if (typeof value !== 'string') return null;
  const text = value.trim();
  if (!/^\d{1,9}(\.\d{1,2})?$/.test(text)) return null;
  return toPaise(text);
}

function gstOnDeposit(depositPaise) {
  return Math.round((depositPaise * GST_PERCENT) / 100);
}

// The financial year (April to March, Indian time) that contains `date`.
function financialYear(date = new Date()) {
  const local = new Date(date.getTime() + IST_OFFSET_MS);
  let year = local.getUTCFullYear();
  if (local.getUTCMonth() < 3) year -= 1;
  return {
    label: `${year}-${String((year + 1) % 100).padStart(2, '0')}`,
    start: new Date(Date.UTC(year, 3, 1) - IST_OFFSET_MS),
    end: new Date(Date.UTC(year + 1, 3, 1) - IST_OFFSET_MS),
  };
}

// Start of the current day, week (Monday) or month in Indian time.
function periodStart(kind, now = new Date()) {
  const local = new Date(now.getTime() + IST_OFFSET_MS);
  let start;
  if (kind === 'daily') {
    start = Date.UTC(local.getUTCFullYear(), local.getUTCMonth(), local.getUTCDate());
  } else if (kind === 'weekly') {
    const back = (local.getUTCDay() + 6) % 7;
    start = Date.UTC(local.getUTCFullYear(), local.getUTCMonth(), local.getUTCDate() - back);
  } else if (kind === 'monthly') {
    start = Date.UTC(local.getUTCFullYear(), local.getUTCMonth(), 1);
  } else {
    return null;
  }
  return new Date(start - IST_OFFSET_MS);
}

// TDS on net winnings at a withdrawal (Income-tax Act s.194BA, Rule 133):
// net winnings = withdrawals of the year including this one - deposits of the
// year - balance at the start of the year - net winnings already taxed this
// year. 30% of a positive figure is withheld from this withdrawal.
function tdsOnWithdrawal({ withdrawalsPaise, depositsPaise, openingPaise, taxedPaise }) {
  const net = withdrawalsPaise - depositsPaise - openingPaise - taxedPaise;
  if (net <= 0) return { netWinningsPaise: 0, tdsPaise: 0 };
  return { netWinningsPaise: net, tdsPaise: Math.round((net * TDS_PERCENT) / 100) };
}

module.exports = {
  GST_PERCENT,
  TDS_PERCENT,
  toPaise,
  toRupees,
  parseAmount,
  gstOnDeposit,
  financialYear,
  periodStart,
  tdsOnWithdrawal,
};
