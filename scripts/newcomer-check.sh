#!/usr/bin/env bash
# Runs the README's first command as a newcomer would, as written in the repository
# and then from an empty folder of data, with the window on a virtual X server, and
# ends the program each time with Esc sent to the window.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
folder=$(mktemp -d)
source "$repo/tests/e2e/lib/virtual-display.sh"
start_virtual_display "$folder" || { echo "newcomer check: Xvfb did not start"; exit 1; }
xvfb=$XVFB_PID
display=$DISPLAY_NAME
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$folder"' EXIT

# run_and_escape FOLDER COMMAND...: runs the command in the folder, waits for the window
# (the first build may take a while on a fresh machine), sends Esc, expects exit code 0.
run_and_escape() {
  local where=$1
  shift
  (cd "$where" && DISPLAY=$display "$@" </dev/null >"$folder/run.log" 2>&1) &
  local run=$!
  local window=""
  for _ in $(seq 1 600); do
    if ! kill -0 $run 2>/dev/null; then break; fi
    window=$(DISPLAY=$display xdotool search --onlyvisible --name "^Kelmo$" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 1
  done
  if [ -z "$window" ]; then
    echo "newcomer check: no Kelmo window appeared"; cat "$folder/run.log"; exit 1
  fi
  DISPLAY=$display xdotool windowfocus --sync "$window" || true
  sleep 0.5
  DISPLAY=$display xdotool key Escape
  local code=0
  wait $run || code=$?
  if [ $code -ne 0 ]; then
    echo "newcomer check: kelmo ended with exit code $code"; cat "$folder/run.log"; exit 1
  fi
}

run_and_escape "$repo" bash scripts/run.sh
echo "newcomer check: 'bash scripts/run.sh' built Kelmo, showed its window and ended with Esc (exit 0)"
mkdir "$folder/data"
run_and_escape "$folder/data" bash "$repo/scripts/run.sh"
echo "newcomer check: the same from a folder of data ended with Esc (exit 0)"
