#!/usr/bin/env bash
# The code's layout, as .clang-format gives it.
#   scripts/format.sh          reformats every C++ file in place
#   scripts/format.sh --check  changes nothing; names each file that differs, exit code 1
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find apps bench fuzz src tests tools -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}" >/dev/null 2>&1 && exit 0
  for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "not formatted: $f"
  done
  exit 1
fi
clang-format -i "${files[@]}"
