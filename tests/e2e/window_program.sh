#!/usr/bin/env bash
# kelmo as a user runs it, with a real window on a virtual X server:
#   1. with no display at all it says "Graphics error " and ends with exit code 100;
#   2. under Xvfb its window opens at a whole multiple of 640 x 480, key 7 written to
#      the window writes the data files, Esc ends it with exit code 0, and the files
#      are byte for byte those kelmo-headless writes for the same keys.
# Usage: window_program.sh KELMO KELMO_HEADLESS
# When part 2 cannot run (Xvfb or xdotool not installed, or Xvfb does not start), the
# script says so and ends with exit code 77 (skipped) after part 1.
set -uo pipefail
kelmo=$(realpath "$1")
headless=$(realpath "$2")
source "$(dirname "$0")/lib/virtual-display.sh"
require_tools window_program timeout tail cmp
work=$(mktemp -d)
xvfb=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "window_program: $*"; exit 1; }

# 1. No display: SDL falls back to a driver that shows nothing, which counts as failure.
mkdir "$work/nodisplay"
(cd "$work/nodisplay" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$kelmo" </dev/null >out.txt 2>&1)
code=$?
[ $code -eq 100 ] || fail "with no display kelmo ended with $code, not 100: $(cat "$work/nodisplay/out.txt")"
grep -q "^Graphics error ." "$work/nodisplay/out.txt" || fail "no \"Graphics error \" line: $(cat "$work/nodisplay/out.txt")"
echo "window_program: no display -> $(grep '^Graphics error' "$work/nodisplay/out.txt"), exit 100"

require_tools "window_program: part 1 passed; the window part" Xvfb xdotool
start_virtual_display "$work"
started=$?
xvfb=$XVFB_PID
if [ $started -ne 0 ]; then
  echo "window_program: part 1 passed; Xvfb did not start, so the window part is skipped"
  exit $SKIPPED
fi
export DISPLAY=$DISPLAY_NAME
unset SDL_VIDEODRIVER

mkdir "$work/window" "$work/headless"
cd "$work/window"
"$kelmo" </dev/null >out.txt 2>&1 &
program=$!
window=$(find_window --pid "$program")
[ -n "$window" ] || fail "kelmo showed no window: $(cat out.txt)"
xdotool windowfocus --sync "$window" || fail "cannot focus the window"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
width=${geometry%x*}
height=${geometry#*x}
[ $((width % 640)) -eq 0 ] && [ $((width / 640 * 480)) -eq "$height" ] || fail "window is $geometry, not a whole multiple of 640x480"
[ "$geometry" = "1280x960" ] || fail "window is $geometry; on a 1280x1024 screen the largest whole factor is 2 (1280x960)"

xdotool key 7
# The files are complete once the program waits again; give it a moment, then end it.
for _ in $(seq 1 100); do [ -e KelmoOut.CTN ] && break; sleep 0.05; done
sleep 0.3
xdotool key Escape
code=0
timeout 20 tail --pid="$program" -f /dev/null || fail "kelmo did not end after Esc"
wait "$program" || code=$?
program=""
[ $code -eq 0 ] || fail "kelmo ended with $code after Esc, not 0: $(cat out.txt)"

cd "$work/headless"
"$headless" --keys "7 Esc" >out.txt 2>&1 || fail "kelmo-headless failed: $(cat out.txt)"
for file in KelmoOut.csv KelmoOut.txt KelmoOut.CTN KelmoOut.CTD; do
  [ -s "$work/window/$file" ] || fail "the window run wrote no $file"
  cmp -s "$work/window/$file" "$work/headless/$file" || fail "$file differs between kelmo and kelmo-headless"
done
echo "window_program: window $geometry; key 7 wrote the same four files as kelmo-headless; Esc ended kelmo with 0"
