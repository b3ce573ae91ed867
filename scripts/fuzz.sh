#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (KELMO_FUZZ_SECONDS, default 60). Fails on any crash, sanitizer report or hang;
# libFuzzer writes the input that failed into fuzz-out/.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=${KELMO_FUZZ_SECONDS:-60}
build="$repo/build-fuzz"
CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELMO_FUZZ=ON -DKELMO_TESTS=OFF -DKELMO_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_display_file fuzz_parameter_file fuzz_key_script \
  fuzz_text_observations

mkdir -p "$repo/fuzz-out"
status=0
for target in fuzz_display_file fuzz_parameter_file fuzz_key_script fuzz_text_observations; do
  corpus=$(mktemp -d)
  cp "$repo/fuzz/corpus/${target#fuzz_}/"* "$corpus/"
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
