#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (KELMO_FUZZ_SECONDS, default 60). Every fuzz/fuzz_*.cpp is a target, with its seeds in
# fuzz/corpus/<name without fuzz_>/; KELMO_FUZZ_TARGETS (names, blank-separated) runs
# only those. Fails on any crash, sanitizer report or hang; libFuzzer writes the input
# that failed into fuzz-out/.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=${KELMO_FUZZ_SECONDS:-60}
build="$repo/build-fuzz"
if [[ -n "${KELMO_FUZZ_TARGETS:-}" ]]; then
  read -r -a targets <<<"$KELMO_FUZZ_TARGETS"
else
  targets=()
  for source in "$repo"/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("$name")
  done
fi
CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELMO_FUZZ=ON -DKELMO_TESTS=OFF -DKELMO_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

mkdir -p "$repo/fuzz-out"
status=0
for target in "${targets[@]}"; do
  corpus=$(mktemp -d)
  seeds="$repo/fuzz/corpus/${target#fuzz_}"
  if [[ -d "$seeds" ]]; then cp "$seeds"/* "$corpus/"; fi
  echo "== $target for ${seconds}s"
  if ! (cd "$repo/fuzz-out" && "$build/$target" -max_total_time="$seconds" -timeout=10 \
          -rss_limit_mb=2048 -print_final_stats=1 "$corpus" 2>"$repo/fuzz-out/$target.log"); then
    echo "$target FAILED; see fuzz-out/$target.log and the crash- or timeout- file beside it"
    tail -n 40 "$repo/fuzz-out/$target.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "$repo/fuzz-out/$target.log" | tail -n 2
  fi
  rm -rf "$corpus"
done
exit $status
