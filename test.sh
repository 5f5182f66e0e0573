#!/usr/bin/env bash
# Builds everything and runs every test: the C++ suites through ctest in the debug
# build, the same suites once more built with the address and undefined-behaviour
# sanitizers, then the local backend's own tests. Exits non-zero on any failure.
#
#   LUDO_JOBS=N          build and test jobs (default: every core)
#   LUDO_SANITIZE=0      leaves out the sanitizer build (a quicker run by hand)
#   LUDO_LONG=1          adds the long runs: the tests that honour it (the soak) and every
#                        fuzz target for LUDO_FUZZ_SECONDS each (default 1800)
#   LUDO_TEST_PRESET=P   the first build's preset (default debug)
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
jobs=${LUDO_JOBS:-$(nproc)}
status=0
failed=()

# Builds a preset (a build failure ends the run) and runs its tests.
suite() {
  local preset=$1
  echo "== $preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  if ! ctest --preset "$preset" -j "$jobs" --timeout 300; then
    status=1
    failed+=("$preset tests")
  fi
}

suite "${LUDO_TEST_PRESET:-debug}"
scripts/check-format || { status=1; failed+=("format"); }
if [[ -f devserver/package.json ]]; then
  echo "== backend tests"
  (cd devserver && node --test --test-concurrency=1 test/) || { status=1; failed+=("backend tests"); }
fi
if [[ ${LUDO_SANITIZE:-1} != 0 && ${LUDO_TEST_PRESET:-debug} != asan ]]; then
  suite asan
fi
if [[ ${LUDO_LONG:-0} == 1 ]]; then
  for target in $(scripts/fuzz list); do
    echo "== fuzz $target for ${LUDO_FUZZ_SECONDS:-1800} s"
    scripts/fuzz "$target" "${LUDO_FUZZ_SECONDS:-1800}" || { status=1; failed+=("fuzz $target"); }
  done
fi

if ((status)); then
  echo "== FAILED: ${failed[*]}" >&2
else
  echo "== all passed"
fi
exit $status
