#!/usr/bin/env node
'use strict';
// The local backend: REST on 3000 (under /api), the match server on 3003 and
// the tournament server on 3004, all on 127.0.0.1 only (or another loopback
// address given with --host, so that several can run side by side).
const fs = require('node:fs');
const http = require('node:http');
const https = require('node:https');
const path = require('node:path');
const { State } = require('./lib/state');
const { loadConfig } = require('./lib/rest/config');
const { createRestApp } = require('./lib/rest/app');

const DEFAULT_DATA_DIR = path.join(__dirname, 'data');

const USAGE = `usage: node index.js [--data-dir DIR] [--fast] [--seed N] [--tls CERT KEY] [--admin]
                     [--host 127.x.y.z] [--rest-port P] [--match-port P] [--tournament-port P] [--quiet]
                     [--match-seconds N] [--turn-seconds N] [--round-pause-seconds N]
                     [--bot-think-ms N] [--kyc-review-seconds N]`;

function parseArgs(argv) {
  const o = { dataDir: DEFAULT_DATA_DIR, fast: false, seed: null, tlsFiles: null, admin: false, quiet: false };
  const port = (v, name) => {
    const n = Number(v);
    if (!Number.isInteger(n) || n < 0 || n > 65535) throw new Error(`${name} needs a port number`);
    return n;
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    switch (a) {
      case '--data-dir': o.dataDir = path.resolve(value()); break;
      case '--fast': o.fast = true; break;
      case '--seed': {
        const n = Number(value());
        if (!Number.isInteger(n)) throw new Error('--seed needs a whole number');
        o.seed = n;
        break;
      }
      case '--tls': o.tlsFiles = { cert: value(), key: value() }; break;
      case '--admin': o.admin = true; break;
      case '--host': {
        // Loopback only: the admin hooks and the fixed OTP must never face a network.
        const h = value();
        const m = /^127\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$/.exec(h);
        if (!m || m.slice(1).some((p) => Number(p) > 255)) throw new Error('--host needs a loopback address 127.x.y.z');
        o.host = h;
        break;
      }
      case '--rest-port': o.restPort = port(value(), a); break;
      case '--match-port': o.matchPort = port(value(), a); break;
      case '--tournament-port': o.tournamentPort = port(value(), a); break;
      case '--quiet': o.quiet = true; break;
      case '--match-seconds': {
        const n = Number(value());
        if (!Number.isInteger(n) || n < 1) throw new Error('--match-seconds needs a whole number of seconds');
        o.matchSeconds = n;
        break;
      }
      case '--turn-seconds': {
        const n = Number(value());
        if (!Number.isInteger(n) || n < 1) throw new Error('--turn-seconds needs a whole number of seconds');
        o.turnSeconds = n;
        break;
      }
      case '--round-pause-seconds': {
        const n = Number(value());
        if (!Number.isInteger(n) || n < 0) throw new Error('--round-pause-seconds needs a whole number of seconds');
        o.roundPauseSeconds = n;
        break;
      }
      case '--kyc-review-seconds': {
        const n = Number(value());
        if (!Number.isInteger(n) || n < 0) throw new Error('--kyc-review-seconds needs a whole number of seconds');
        o.kycReviewSeconds = n;
        break;
      }
      case '--bot-think-ms': {
        const n = Number(value());
        if (!Number.isInteger(n) || n < 0) throw new Error('--bot-think-ms needs a whole number of milliseconds');
        o.botThinkMs = n;
        break;
      }
      case '-h': case '--help': o.help = true; break;
      default: throw new Error(`unknown option ${a}`);
    }
  }
  return o;
}

// The game servers are optional while they are being written: a missing
// module is reported, an error inside one is not hidden.
function loadGameFactory(relPath, name, log) {
  const full = path.join(__dirname, relPath);
  try {
    require.resolve(full);
  } catch {
    log(`game servers missing: ${relPath}.js not found, ${name} not started`);
    return null;
  }
  return require(full)[name];
}

function listen(server, host, port) {
  return new Promise((resolve, reject) => {
    const onError = (err) => {
      reject(err.code === 'EADDRINUSE' ? new Error(`port ${port} on ${host} is already in use`) : err);
    };
    server.once('error', onError);
    server.listen(port, host, () => {
      server.off('error', onError);
      resolve(server.address().port);
    });
  });
}

function closeServer(server) {
  return new Promise((resolve) => {
    server.close(() => resolve());
    server.closeAllConnections();
  });
}

// Starts everything; port 0 picks a free port. Resolves to the bound ports,
// the state and close().
async function start(options = {}) {
  const host = options.host || '127.0.0.1';
  const log = options.log || ((line) => console.log(line));
  const overrides = { ...options.config };
  if (options.kycReviewSeconds !== undefined) overrides.kycReviewSeconds = options.kycReviewSeconds;
  const config = loadConfig(overrides);
  const state = options.state || new State({ dataDir: options.dataDir ?? null, config, log });
  let tls = options.tls || null;
  if (!tls && options.tlsFiles) {
    tls = { cert: fs.readFileSync(options.tlsFiles.cert), key: fs.readFileSync(options.tlsFiles.key) };
  }
  const scheme = tls ? 'https' : 'http';
  const servers = { match: null, tournament: null };

  const app = createRestApp({
    state, config, servers, admin: Boolean(options.admin), log, logRequests: !options.quiet,
  });
  const rest = tls ? https.createServer(tls, app) : http.createServer(app);
  const restPort = await listen(rest, host, options.restPort ?? 3000);
  state.setPublicBase(`${scheme}://${host}:${restPort}`);

  const closeAll = async () => {
    for (const s of [servers.tournament, servers.match]) {
      if (s) await s.close().catch((err) => log(`close failed: ${err.message}`));
    }
    await closeServer(rest);
  };

  if (options.games !== false) {
    try {
      const common = { host, state, fast: Boolean(options.fast), seed: options.seed ?? null, tls, log };
      const createMatchServer = loadGameFactory('lib/game/match_server', 'createMatchServer', log);
      // A shorter match clock ends classic and quick matches and tournament rounds sooner
      // (end-to-end tests).
      const timings = options.matchSeconds ? { timeLimitSec: options.matchSeconds } : {};
      // A longer turn clock keeps a slow test from missing turns.
      if (options.turnSeconds) timings.idleTimeoutMs = options.turnSeconds * 1000;
      // The pause between tournament rounds.
      if (options.roundPauseSeconds !== undefined) timings.roundPauseMs = options.roundPauseSeconds * 1000;
      // How long a bot takes over each roll and move while a person watches (benchmarks of the
      // table at rest).
      if (options.botThinkMs !== undefined) timings.botDelayMs = options.botThinkMs;
      if (createMatchServer) servers.match = await createMatchServer({ ...common, timings, port: options.matchPort ?? 3003 });
      const createTournamentServer = loadGameFactory('lib/game/tournament_server', 'createTournamentServer', log);
      if (createTournamentServer) {
        servers.tournament = await createTournamentServer({ ...common, timings, port: options.tournamentPort ?? 3004 });
      }
    } catch (err) {
      await closeAll();
      throw err;
    }
  }

  return {
    state,
    config,
    scheme,
    host,
    restPort,
    matchPort: servers.match ? servers.match.port : null,
    tournamentPort: servers.tournament ? servers.tournament.port : null,
    servers,
    close: closeAll,
  };
}

function banner(h, options) {
  const line = (label, value) => `  ${label.padEnd(12)}${value}`;
  const game = (port, name) => (port ? `${h.scheme}://${h.host}:${port} (Socket.IO path /socket.io/socket.io/)` : `not started (${name} missing)`);
  return [
    'Ludo local backend',
    line('REST', `${h.scheme}://${h.host}:${h.restPort}/api`),
    line('match', game(h.matchPort, 'match server')),
    line('tournament', game(h.tournamentPort, 'tournament server')),
    line('data', h.state.dataDir || 'memory only'),
    line('OTP', `every one-time password is "${h.config.otp}"`),
    line('demo user', `mobile ${h.config.demoMobile}, password "${h.config.demoPassword}" (from config.json)`),
    line('mode', `${options.fast ? 'fast timers' : 'normal timers'}${options.seed !== null ? `, dice seed ${options.seed}` : ''}`),
    line('admin', options.admin ? `${h.scheme}://${h.host}:${h.restPort}/admin` : 'off (start with --admin)'),
  ].join('\n');
}

async function main() {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (err) {
    console.error(`${err.message}\n${USAGE}`);
    process.exit(2);
  }
  if (options.help) {
    console.log(USAGE);
    return;
  }
  let handle;
  try {
    handle = await start(options);
  } catch (err) {
    console.error(`backend failed to start: ${err.message}`);
    process.exit(1);
  }
  console.log(banner(handle, options));
  let stopping = false;
  const stop = (signal) => {
    if (stopping) process.exit(1);
    stopping = true;
    console.log(`${signal}: stopping`);
    handle.close().then(() => process.exit(0), () => process.exit(1));
  };
  process.on('SIGINT', () => stop('SIGINT'));
  process.on('SIGTERM', () => stop('SIGTERM'));
}

if (require.main === module) main();

module.exports = { start, parseArgs };
