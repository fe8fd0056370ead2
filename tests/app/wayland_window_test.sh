#!/usr/bin/env bash
# The game as a native Wayland client: its window opens and the first frame's
# pixels show. The compositor is weston with its X11 back end on Xvfb and the
# kiosk shell, which gives the window the whole 1280x720 output: SDL 2.26 stops
# with a crash on a compositor without any input seat, as weston's headless back
# end is. Skipped (77) when weston is not installed.
#   usage: wayland_window_test.sh <path of the built game program> [folder for screenshots]
set -euo pipefail

if ! command -v weston >/dev/null; then
  echo "SKIP: weston is not installed (Debian package weston)"
  exit 77
fi
source "$(dirname "$0")/../support/xvfb.sh"
window_test_setup "$@"
start_xvfb "$work" || fail "no X server"

runtime=$work/runtime
mkdir -m 700 "$runtime"
socket=orvel-wayland
# The compositor is this test's "window manager": the cleanup stops it.
XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --use-pixman --shell=kiosk-shell.so \
  --socket="$socket" --idle-time=0 --width=1280 --height=720 >"$work/weston.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.1; done
[ -S "$runtime/$socket" ] || fail "weston did not start: $(cat "$work/weston.log")"

# In the sanitizer build: the Wayland libraries, libdecor and the GL driver SDL
# loads for its framebuffer keep allocations they never free, most of them in
# modules unloaded by the end; the game's own leaks are the X11 window tests' to find.
(cd "$work" && exec env -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$runtime" \
   ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ./orvel >"$work/out.txt" 2>"$work/err.txt") &
game_pid=$!

# Weston's output is the only window on the X screen, at its corner.
X=0 Y=0
MUSEUM="139,164,200"
got=
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended under Wayland"
  shoot "$work/wayland.png"
  got=$(pixel "$work/wayland.png" 1050 650)
  colour_near "$got" "$MUSEUM" 2 && break
  sleep 0.2
done
colour_near "$got" "$MUSEUM" 2 || fail "museum body under Wayland at (1050, 650): expected $MUSEUM, got $got"

stop_game
if grep -q "ORVEL DEFENSE:" "$work/err.txt"; then fail "the game reported an error"; fi
echo "wayland window test passed"
