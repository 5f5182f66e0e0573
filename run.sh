#!/usr/bin/env bash
# Runs the app against the local backend: starts the backend, runs the app,
# stops the backend when the app quits. Extra arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
cmake --preset release >/dev/null
cmake --build --preset release --target ludo -j "${LUDO_JOBS:-$(nproc)}"
backend_pid=""
if [[ -f devserver/index.js ]]; then
  mkdir -p data/devserver
  node devserver/index.js --data-dir data/devserver &
  backend_pid=$!
  trap 'kill $backend_pid 2>/dev/null || true; wait $backend_pid 2>/dev/null || true' EXIT
  # Give the backend a moment to bind its ports.
  for _ in $(seq 50); do
    (exec 3<>/dev/tcp/127.0.0.1/3000) 2>/dev/null && break
    sleep 0.1
  done
fi
mkdir -p data/app
extra=()
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then extra+=(--headless); fi
build/release/src/app/ludo --data-dir data/app "${extra[@]}" "$@"
