#!/usr/bin/env bash
# Builds everything and runs every test: the C++ suites through ctest in the debug
# build, the same suites once more built with the address and undefined-behaviour
# sanitizers, the format check, the check that each folder includes only what lies below it
# and the local backend's own tests; and the release
# preset's build (the app and the benchmarks, optimised). Exits non-zero on any failure.
#
#   LUDO_JOBS=N          build and test jobs (default: every core)
#   LUDO_SANITIZE=0      leaves out the sanitizer build (a quicker run by hand)
#   LUDO_RELEASE=0       leaves out the release build
#   LUDO_LONG=1          adds the long runs: the tests that honour it (the soak) and every
#                        fuzz target for LUDO_FUZZ_SECONDS each (default 1800)
#   LUDO_TEST_PRESET=P   the first build's preset (default debug)
#
# The end-to-end tests mostly wait on the backend's clock, so the first preset's tests run
# while the sanitizer build compiles; their output goes to build/<preset>/ctest.log and is
# shown when they are done.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
jobs=${LUDO_JOBS:-$(nproc)}
first=${LUDO_TEST_PRESET:-debug}
status=0
failed=()
# Each line gives the time since the start and the CPU time (user + system) of the commands
# that have ended so far; the background tests count once they are waited for.
cpu_file=$(mktemp)
say() {
  times >"$cpu_file"  # not in a subshell: that would count its own children
  local cpu
  cpu=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } }
             END { printf "%d", s }' "$cpu_file")
  printf '== [%dm%02ds, cpu %ds] %s\n' $((SECONDS / 60)) $((SECONDS % 60)) "$cpu" "$*"
}

# The tests of a preset that skipped themselves, each with the reason it gave (the real-window
# tests where no X server can start): ctest's own summary names them only.
skipped() {
  local log="build/$1/Testing/Temporary/LastTest.log"
  [[ -f $log ]] || return 0
  awk -v preset="$1" '
    / Testing: / { name = $3 }
    /: Skipped$/ { why = ""; getline why; printf "%s: skipped %s: %s\n", preset, name, why }' "$log"
}
# A build failure ends the run.
build() {
  say "$1: build"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}
# Shows the tests that ran in the background: the whole log when something failed, else
# its summary.
report() {
  local preset=$1 rc=$2 log="build/$1/ctest.log"
  say "$preset: tests done"
  if ((rc)); then
    cat "$log"
    status=1
    failed+=("$preset tests")
  else
    grep -E '^(100% tests passed|Total Test time)' "$log" || true
  fi
}

build "$first"
say "$first: tests (log build/$first/ctest.log)"
ctest --preset "$first" -j "$jobs" --timeout 300 >"build/$first/ctest.log" 2>&1 &
first_tests=$!
# An interrupted run takes its tests with it.
trap 'kill "$first_tests" 2>/dev/null || true; rm -f "$cpu_file"' EXIT

scripts/check-format || { status=1; failed+=("format"); }
scripts/check-layers || { status=1; failed+=("layers"); }
if [[ -f devserver/package.json ]]; then
  say "backend tests"
  (cd devserver && node --test --test-concurrency=1 test/) || { status=1; failed+=("backend tests"); }
fi

sanitize=0
[[ ${LUDO_SANITIZE:-1} != 0 && $first != asan ]] && sanitize=1
if ((sanitize)); then
  if ! build asan; then
    rc=0
    wait "$first_tests" || rc=$?
    report "$first" "$rc"
    say "FAILED: asan build" >&2
    exit 1
  fi
fi
if [[ ${LUDO_RELEASE:-1} != 0 && $first != release ]] && ! build release; then
  rc=0
  wait "$first_tests" || rc=$?
  report "$first" "$rc"
  say "FAILED: release build" >&2
  exit 1
fi
rc=0
wait "$first_tests" || rc=$?
report "$first" "$rc"
skipped "$first"
if ((sanitize)); then
  say "asan: tests"
  ctest --preset asan -j "$jobs" --timeout 300 || { status=1; failed+=("asan tests"); }
  skipped asan
fi

if [[ ${LUDO_LONG:-0} == 1 ]]; then
  for target in $(scripts/fuzz list); do
    say "fuzz $target for ${LUDO_FUZZ_SECONDS:-1800} s"
    scripts/fuzz "$target" "${LUDO_FUZZ_SECONDS:-1800}" || { status=1; failed+=("fuzz $target"); }
  done
fi

if ((status)); then
  say "FAILED: ${failed[*]}" >&2
else
  say "all passed"
fi
exit $status
