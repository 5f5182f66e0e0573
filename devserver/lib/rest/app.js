'use strict';
const path = require('node:path');
const express = require('express');
const { ApiError, fail, requireUser } = require('./http');
const { accountRoutes } = require('./accounts');
const { userRoutes } = require('./user');
const { gameRoutes } = require('./games');
const { walletRoutes } = require('./wallet');
const { adminRoutes } = require('./admin');

const PUBLIC_DIR = path.join(__dirname, '..', '..', 'public');

// The REST API under /api, the payment page, uploaded pictures and, with
// `admin`, the test hooks under /admin.
function createRestApp({ state, config, servers = {}, admin = false, log = () => {}, logRequests = true }) {
  const app = express();
  app.disable('x-powered-by');
  app.set('etag', false);

  if (logRequests) {
    app.use((req, res, next) => {
      const started = process.hrtime.bigint();
      res.on('finish', () => {
        const ms = Number(process.hrtime.bigint() - started) / 1e6;
        // The path only: bodies carry passwords and headers carry tokens.
        log(`${req.method} ${req.originalUrl.split('?')[0]} ${res.statusCode} ${ms.toFixed(1)} ms`);
      });
      next();
    });
  }

  app.use(express.json({ limit: '64kb' }));

  const auth = requireUser(state);

  app.use('/api', accountRoutes({ state, config }));
  app.use('/api', gameRoutes({ state, servers, auth }));
  app.use('/api', walletRoutes({ state, config, auth }));
  // This endpoint's callers read the reason from errorMessage.message.
  app.use('/api/user/add-bank-account', (req, res, next) => {
    res.locals.nestedError = true;
    next();
  });
  app.use('/api/user', auth, userRoutes({ state, config }));
  app.use('/api', (req, res) => fail(res, 404, `No such endpoint: ${req.method} ${req.baseUrl}${req.path}`));

  if (admin) app.use('/admin', adminRoutes({ state, servers, log }));

  app.get('/uploads/:name', (req, res) => {
    const buf = state.readFile(req.params.name);
    if (!buf) return res.status(404).type('text/plain').send('Not found');
    res.set('Cache-Control', 'no-store');
    return res.type(req.params.name.endsWith('.jpg') ? 'image/jpeg' : 'image/png').send(buf);
  });

  app.get('/pay/:orderId', (req, res) => res.sendFile(path.join(PUBLIC_DIR, 'pay.html')));
  // The operator's TDS policy page, which the app's settings point at.
  app.get('/pages/tds-policy', (req, res) => res.sendFile(path.join(PUBLIC_DIR, 'pages', 'tds-policy.html')));
  app.use(express.static(PUBLIC_DIR, { index: false }));

  // eslint-disable-next-line no-unused-vars
  app.use((err, req, res, next) => {
    if (res.headersSent) return res.end();
    if (err instanceof ApiError) return fail(res, err.status, err.message);
    if (err.type === 'entity.parse.failed') return fail(res, 400, 'The request body is not valid JSON');
    if (err.type === 'entity.too.large') return fail(res, 413, 'The request is too large');
    if (err.type === 'encoding.unsupported' || err.type === 'charset.unsupported') {
      return fail(res, 415, 'Unsupported request encoding');
    }
    if (err.status >= 400 && err.status < 500) return fail(res, err.status, 'Bad request');
    log(`rest: ${req.method} ${req.path} failed: ${err.stack || err}`);
    return fail(res, 500, 'Something went wrong, please try again');
  });

  return app;
}

module.exports = { createRestApp };
