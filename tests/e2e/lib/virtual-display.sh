# Sourced by the end-to-end scripts.
#
# A check that cannot run here ends with exit code 77, which the test runner reports as
# skipped, never as passed: require_tools NAME TOOL... ends the script that way, naming
# the first tool that is not installed.
SKIPPED=77
require_tools() {
  local name=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$name: $tool is not installed; skipped"
      exit $SKIPPED
    fi
  done
}

# For the scripts that need a window: starts Xvfb on a display it picks itself
# (so runs side by side never race) and sets DISPLAY_NAME and XVFB_PID.
# Usage: start_virtual_display WORK_FOLDER; returns 1 when Xvfb did not start.
start_virtual_display() {
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$1/display" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 1 100); do grep -q . "$1/display" 2>/dev/null && break; sleep 0.05; done
  DISPLAY_NAME=:$(head -n 1 "$1/display")
  [ "$DISPLAY_NAME" != ":" ]
}

# Prints the first visible window that xdotool finds with these search arguments,
# searching again for up to 20 s: while SDL sets up, a window xdotool looks at may
# vanish under it, and that search fails.
find_window() {
  local window=""
  for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}
