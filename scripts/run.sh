#!/usr/bin/env bash
# Builds Kelmo and kelmo-headless (Release) and runs Kelmo in the current directory,
# where it reads KelmoIn.txt and writes its output files.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bash "$repo/scripts/setup.sh"
cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$repo/build" -j"$(nproc)" --target kelmo kelmo-headless
exec "$repo/build/kelmo"
