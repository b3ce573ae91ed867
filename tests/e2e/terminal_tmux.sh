#!/usr/bin/env bash
# kelmo's text phase on a real terminal (a tmux pane), its graph on a virtual X server:
#   1. the display-file question shows as the program writes it, "y" typed into the
#      pane answers it at once (no Enter), the window opens, Esc sent to the window ends
#      the program with exit code 0, and the terminal is back in its normal mode;
#   2. ended by SIGTERM, and by SIGINT, while it waits at the question in raw mode, the
#      program still leaves the terminal with echo and canonical input restored.
# Usage: terminal_tmux.sh KELMO KELMO_HEADLESS
# Skipped (exit code 77, with a message saying why) when tmux, Xvfb, xdotool or pgrep
# is not installed, or Xvfb does not start.
set -uo pipefail
kelmo=$(realpath "$1")
headless=$(realpath "$2")
source "$(dirname "$0")/lib/virtual-display.sh"
work=$(mktemp -d)
socket="kelmo-e2e-$$"
xvfb=""
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "terminal_tmux: $*"
  echo "--- pane:"; tmux -L "$socket" capture-pane -p -t kelmo 2>/dev/null
  exit 1
}

require_tools terminal_tmux tmux Xvfb xdotool pgrep stty
start_virtual_display "$work"
started=$?
xvfb=$XVFB_PID
if [ $started -ne 0 ]; then
  echo "terminal_tmux: Xvfb did not start; skipped"
  exit $SKIPPED
fi
display=$DISPLAY_NAME

# A folder whose parameter file names a display file: the curve file of a first run.
mkdir "$work/folder"
cd "$work/folder"
# (default model: Q = 200, r = 20)
"$headless" --keys "7 Esc" >/dev/null && mv KelmoOut.CTD observed.ctd && rm -f KelmoOut.* ||
  fail "kelmo-headless did not write the curve file"
printf 'Theis\r\nSemilog\r\nTime\r\n60\r\n0.05\r\n100\r\n5\r\n50\r\n10\r\n100\r\n100\r\n10\r\n0.000694444\r\n1\r\n75\r\nobserved.ctd\r\n' >KelmoIn.txt

cat >"$work/run.sh" <<EOF
cd '$work/folder'
DISPLAY=$display '$kelmo'
echo \$? >rc.txt
stty -a >stty.txt
EOF
# A clean environment, but for the sanitizer builds' leak suppressions.
tmux -L "$socket" new-session -d -s kelmo -x 100 -y 30 "env -i PATH=$PATH TERM=xterm HOME=$HOME ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS} bash --norc --noprofile"
pane() { tmux -L "$socket" capture-pane -p -t kelmo; }
send() { tmux -L "$socket" send-keys -t kelmo "$@"; }
wait_for() {  # wait_for TEXT SECONDS
  for _ in $(seq 1 $(($2 * 20))); do pane | grep -qF -- "$1" && return 0; sleep 0.05; done
  return 1
}
# Starts kelmo in the pane; afterwards the shell writes its exit code and the terminal mode.
start() {
  rm -f rc.txt stty.txt
  send "clear" Enter
  for _ in $(seq 1 100); do pane | grep -qF "(y/n)?" || break; sleep 0.05; done
  # A script of its own: an interactive shell would drop the rest of the line after a
  # program ended by SIGINT.
  send "bash '$work/run.sh'" Enter
  # About one start in nine shows the title screen first; any key goes on from it.
  for _ in $(seq 1 200); do
    if pane | grep -qF "(y/n)?"; then return 0; fi
    if pane | grep -qF "Press any key..."; then send Space; sleep 0.2; fi
    sleep 0.05
  done
  fail "the display-file question did not appear"
}
ended_sane() {  # ended_sane EXPECTED_CODE WHAT
  for _ in $(seq 1 200); do [ -s stty.txt ] && break; sleep 0.05; done
  [ -s stty.txt ] || fail "$2: the shell did not get the terminal back"
  [ "$(cat rc.txt)" = "$1" ] || fail "$2: exit code $(cat rc.txt), not $1"
  grep -qw -- "-echo" stty.txt && fail "$2: echo left off: $(cat stty.txt)"
  grep -qw -- "-icanon" stty.txt && fail "$2: canonical input left off: $(cat stty.txt)"
  grep -qw "echo" stty.txt && grep -qw "icanon" stty.txt || fail "$2: no echo/icanon in: $(cat stty.txt)"
}

# 1. The question, answered with y; the window; Esc.
start
pane | grep -qF "Kelmo" || fail "no heading"
pane | grep -qF "About to read display file observed.ctd.  Should Q and R" || fail "question line 1"
pane | grep -qF "values from this file take precedence over those in KelmoIn.txt?" || fail "question line 2"
send y
window=$(DISPLAY=$display find_window --name '^Kelmo$')
[ -n "$window" ] || fail "no window after the answer"
DISPLAY=$display xdotool windowfocus --sync "$window" || fail "cannot focus the window"
sleep 0.3
DISPLAY=$display xdotool key 7
for _ in $(seq 1 100); do [ -e KelmoOut.CTN ] && break; sleep 0.05; done
sleep 0.3
DISPLAY=$display xdotool key Escape
ended_sane 0 "after Esc"
# "y" took Q and r from the file: the report written by key 7 names them.
grep -q "Q=200.00, R=20.00," KelmoOut.CTN || fail "the answer y did not take Q and R from the file: $(cat KelmoOut.CTN)"
echo "terminal_tmux: question shown, y answered without Enter, Esc ended kelmo with 0, terminal restored"

# 2. Signals while the terminal is in raw mode.
for signal in TERM INT; do
  start
  # This pane's kelmo, the child of its script: other tests may run kelmo at the same time.
  runner=$(pgrep -f "bash $work/run.sh" | head -n 1)
  program=$([ -n "$runner" ] && pgrep -P "$runner" | head -n 1)
  [ -n "$program" ] || fail "cannot find the kelmo process"
  kill -s $signal "$program"
  expected=$((128 + $(kill -l $signal)))
  ended_sane $expected "after SIG$signal"
  echo "terminal_tmux: SIG$signal at the question ended kelmo ($expected) with the terminal restored"
done
