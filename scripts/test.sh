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
if [ "$(id -u)" -eq 0 ]; then
  unprivileged=$(mktemp -d)
  install -m 755 "$repo/build/test_datafiles" "$unprivileged/"
  chmod 755 "$unprivileged"
  (cd "$unprivileged" && setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env \
     ./test_datafiles --gtest_filter='*ReadOnly*:*Unreadable*')
  rm -rf "$unprivileged"
fi

# Fuzz every input reader for a bounded time (KELMO_FUZZ_SECONDS each, default 60).
bash "$repo/scripts/fuzz.sh"

cmake -S "$repo" -B "$repo/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKELMO_SANITIZE=ON -DKELMO_BENCH=OFF >/dev/null
cmake --build "$repo/build-asan" -j"$jobs"
(cd "$repo/build-asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --output-on-failure -j"$jobs")
