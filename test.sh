#!/usr/bin/env bash
# Builds everything and runs every test: the C++ suites through ctest, then the
# local backend's own tests. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
preset=${LUDO_TEST_PRESET:-debug}
jobs=${LUDO_JOBS:-$(nproc)}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
status=0
scripts/check-format || status=1
ctest --preset "$preset" -j "$jobs" --timeout 300 || status=1
if [[ -f devserver/package.json ]]; then
  echo "== backend tests"
  (cd devserver && node --test --test-concurrency=1 test/) || status=1
fi
exit $status
