#!/usr/bin/env bash
# Builds Kelmo and passes every test: the Release build and a Debug build under
# AddressSanitizer and UndefinedBehaviorSanitizer, with the fuzz targets run for a
# bounded time in between.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bash "$repo/scripts/setup.sh" --test
jobs=$(nproc)

cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$repo/build" -j"$jobs"
(cd "$repo/build" && ctest --output-on-failure -j"$jobs")

# A read-only file or folder does not stop root, so those checks skip themselves there:
# run them once more as an ordinary user, from a copy of the program that user can read.
# A filter that selects nothing, or checks that skip themselves again, would pass while
# checking nothing: the run must have run tests and passed every one. Its count goes on
# a line of its own ("unprivileged: N tests, P passed"), which CI adds to its total.
if [ "$(id -u)" -eq 0 ]; then
  unprivileged=$(mktemp -d)
  install -m 755 "$repo/build/test_datafiles" "$unprivileged/"
  chmod 755 "$unprivileged"
  status=0
  output=$(cd "$unprivileged" && setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env \
     ./test_datafiles --gtest_filter='*ReadOnly*:*Unreadable*' 2>&1) || status=$?
  rm -rf "$unprivileged"
  printf '%s\n' "$output"
  ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' <<<"$output")
  passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\.$/\1/p' <<<"$output")
  ran=${ran:-0} passed=${passed:-0}
  echo "unprivileged: $ran tests, $passed passed"
  if [ "$status" -ne 0 ] || [ "$ran" -eq 0 ] || [ "$passed" -ne "$ran" ]; then
    echo "test.sh: the read-only checks as nobody ran $ran tests and passed $passed (exit code $status)" >&2
    exit 1
  fi
fi

# Fuzz every input reader for a bounded time (KELMO_FUZZ_SECONDS each, default 60).
bash "$repo/scripts/fuzz.sh"

cmake -S "$repo" -B "$repo/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKELMO_SANITIZE=ON -DKELMO_BENCH=OFF >/dev/null
cmake --build "$repo/build-asan" -j"$jobs"
(cd "$repo/build-asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --output-on-failure -j"$jobs")
