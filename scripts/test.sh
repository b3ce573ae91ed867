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

# Fuzz every input reader for a bounded time (KELMO_FUZZ_SECONDS each, default 60).
bash "$repo/scripts/fuzz.sh"

cmake -S "$repo" -B "$repo/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKELMO_SANITIZE=ON -DKELMO_BENCH=OFF >/dev/null
cmake --build "$repo/build-asan" -j"$jobs"
(cd "$repo/build-asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --output-on-failure -j"$jobs")
