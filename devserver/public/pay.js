'use strict';
// The local payment page: shows the order and credits the wallet on "Pay".
(function () {
  const orderId = location.pathname.split('/').pop();
  const el = (id) => document.getElementById(id);
  const rupee = (v) => '\u20B9' + v;

  function show(text) {
    el('message').textContent = text;
  }

  function setButtons(visible) {
    el('pay').hidden = !visible;
    el('cancel').hidden = !visible;
  }

  async function call(method, suffix) {
    const res = await fetch('/api/wallet/order/' + encodeURIComponent(orderId) + suffix, { method });
    const body = await res.json();
    if (String(body.code) !== '200') throw new Error(body.errorMessage || 'Payment failed');
    return body.data;
  }

  function render(order) {
    el('amount').textContent = rupee(order.amount);
    el('tax').textContent = rupee(order.govtTax);
    el('total').textContent = rupee(order.totalPayable);
    el('bonus').textContent = rupee(order.discountPoints);
    el('figures').hidden = false;
    if (order.status === 'pending') {
      setButtons(true);
      show('Pay ' + rupee(order.totalPayable) + ' to add ' + rupee(order.amount) + ' to your wallet.');
    } else {
      setButtons(false);
      show('This payment is ' + order.status + '. You can return to the app.');
    }
  }

  async function act(suffix) {
    el('pay').disabled = true;
    el('cancel').disabled = true;
    try {
      const result = await call('POST', suffix);
      setButtons(false);
      show(result.message + '. You can return to the app.');
    } catch (err) {
      show(err.message);
      el('pay').disabled = false;
      el('cancel').disabled = false;
    }
  }

  el('pay').addEventListener('click', () => act('/pay'));
  el('cancel').addEventListener('click', () => act('/cancel'));
  call('GET', '').then(render, (err) => show(err.message));
})();
