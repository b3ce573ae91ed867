#!/usr/bin/env bash
# Runs the README's first command as a newcomer would, in an empty folder, with the
# window on a virtual X server, and ends the program with Esc sent to the window.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
folder=$(mktemp -d)
source "$repo/tests/e2e/lib/virtual-display.sh"
start_virtual_display "$folder" || { echo "newcomer check: Xvfb did not start"; exit 1; }
xvfb=$XVFB_PID
display=$DISPLAY_NAME
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$folder"' EXIT

cd "$folder"
DISPLAY=$display bash "$repo/scripts/run.sh" </dev/null >"$folder/run.log" 2>&1 &
run=$!
# The build may take a while on a fresh machine: wait for the window to appear.
window=""
for _ in $(seq 1 600); do
  if ! kill -0 $run 2>/dev/null; then break; fi
  window=$(DISPLAY=$display xdotool search --onlyvisible --name "Kelmo" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 1
done
if [ -z "$window" ]; then
  echo "newcomer check: no Kelmo window appeared"; cat "$folder/run.log"; exit 1
fi
DISPLAY=$display xdotool windowfocus --sync "$window" || true
sleep 0.5
DISPLAY=$display xdotool key Escape
code=0
wait $run || code=$?
if [ $code -ne 0 ]; then
  echo "newcomer check: kelmo ended with exit code $code"; cat "$folder/run.log"; exit 1
fi
echo "newcomer check: scripts/run.sh built Kelmo, showed its window and ended with Esc (exit 0)"
