#!/usr/bin/env bash
# Builds Kelmo and passes every test: the Release build, then a Debug build under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bash "$repo/scripts/setup.sh" --test
jobs=$(nproc)

cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$repo/build" -j"$jobs"
(cd "$repo/build" && ctest --output-on-failure -j"$jobs")

cmake -S "$repo" -B "$repo/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKELMO_SANITIZE=ON -DKELMO_BENCH=OFF >/dev/null
cmake --build "$repo/build-asan" -j"$jobs"
(cd "$repo/build-asan" && ctest --output-on-failure -j"$jobs")
