#!/usr/bin/env bash
# The game in a real X window (Xvfb, a 1920x1200 screen) at other sizes: the
# frame scaled into the window with its aspect kept, clicks building where the
# scaled map shows them, a click on a black bar doing nothing, F11 fullscreen
# with bars, and the window size and fullscreen kept for the next start; then
# the first window on a screen smaller than the frame.
#   usage: scaled_window_test.sh <path of the built game program> [folder for screenshots]
set -euo pipefail

source "$(dirname "$0")/../support/xvfb.sh"
window_test_setup "$@"
start_xvfb "$work" 1920x1200 || fail "no X server"
# Fullscreen is the window manager's to grant: without one, X leaves the window
# as it was.
openbox --sm-disable --startup "touch $work/wm-ready" >"$work/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do [ -f "$work/wm-ready" ] && break; sleep 0.1; done
[ -f "$work/wm-ready" ] || fail "the window manager did not start: $(cat "$work/wm.log")"

start_game() {  # start_game [options...]
  start_game_window "${*:-}" ./orvel "$@"
  # In the screen's corner, so the larger sizes stay wholly on it.
  xdotool windowmove --sync "$window" 0 0
}

# Reads the window's size (WIDTH, HEIGHT) and where the frame
# lies in it (AX, AY, AW, AH): the letterbox, as the game computes it.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # Screenshots are of the game's window alone (the window manager's frame
  # around it, whose size xdotool misjudges, is left out).
  X=0; Y=0
  if [ $((WIDTH * 720)) -le $((HEIGHT * 1280)) ]; then
    AW=$WIDTH; AH=$(((WIDTH * 720 * 2 + 1280) / 2560))
  else
    AH=$HEIGHT; AW=$(((HEIGHT * 1280 * 2 + 720) / 1440))
  fi
  AX=$(((WIDTH - AW) / 2)); AY=$(((HEIGHT - AH) / 2))
}
# The window pixel showing frame pixel (x, y), as "x y".
shown_at() { echo "$((AX + (2 * $1 + 1) * AW / 2560)) $((AY + (2 * $2 + 1) * AH / 1440))"; }

shoot() { import -window "$window" "$1"; [ -z "$shots" ] || cp "$1" "$shots/"; }
# Waits until the window pixel showing frame pixel (x, y) has the colour
# (within `tolerance` per channel), taking fresh screenshots.
expect_frame_pixel() {  # expect_frame_pixel <name> <x> <y> <r,g,b> <tolerance> <what>
  local got= at
  for _ in $(seq 50); do
    geometry
    at=($(shown_at "$2" "$3"))
    shoot "$work/$1"
    got=$(pixel "$work/$1" "${at[0]}" "${at[1]}")
    colour_near "$got" "$4" "$5" && return 0
    sleep 0.2
  done
  fail "$6 at frame ($2, $3), window (${at[0]}, ${at[1]}) of ${WIDTH}x${HEIGHT}: expected $4, got $got"
}
# A window pixel (a bar's): expect_pixel, with the screenshots of the window itself.
resize() {  # resize <width> <height>: the window's user gives it another size
  xdotool windowsize --sync "$window" "$1" "$2"
  geometry
  [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ] || fail "window is ${WIDTH}x${HEIGHT}, not $1x$2"
}
click_frame() {  # click_frame <x> <y>: a click where frame pixel (x, y) shows
  geometry
  local at
  at=($(shown_at "$1" "$2"))
  xdotool mousemove --window "$window" "${at[0]}" "${at[1]}"
  sleep 0.2
  xdotool click --window "$window" 1
}

MUSEUM="139,164,200"
SHOP_ROW="50,70,90"
SHOP_ROW_PLACING="80,100,60"
MEGAPHONE="0,206,201"

start_game
geometry
[ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 720 ] || fail "first start opens ${WIDTH}x${HEIGHT}, not 1280x720"
expect_frame_pixel first.png 1050 650 "$MUSEUM" 0 "museum body at the frame's own size"

# Smaller, same aspect: every frame pixel lands on 0.625 of a window pixel.
resize 800 450
expect_frame_pixel small.png 1050 650 "$MUSEUM" 0 "museum body at 800x450"
expect_frame_pixel small.png 1260 112 "$SHOP_ROW" 0 "shop row at 800x450"
xdotool key --window "$window" 1
click_frame 300 620
expect_frame_pixel small-placed.png 1260 112 "$SHOP_ROW_PLACING" 0 "shop row being placed at 800x450"
expect_frame_pixel small-placed.png 306 620 "$MEGAPHONE" 24 "megaphone placed at 800x450"

# Larger: 1.25 window pixels a frame pixel.
resize 1600 900
expect_frame_pixel large.png 1050 650 "$MUSEUM" 0 "museum body at 1600x900"
click_frame 450 620
expect_frame_pixel large-placed.png 456 620 "$MEGAPHONE" 24 "megaphone placed at 1600x900"

# Another aspect: black bars above and below; a click there does nothing
# (still placing, and nothing built where the frame's top row would be).
resize 1600 1000
expect_pixel bars.png 800 20 "0,0,0" "bar above the frame"
expect_pixel bars.png 800 980 "0,0,0" "bar below the frame"
expect_frame_pixel bars.png 1050 650 "$MUSEUM" 0 "museum body between the bars"
# The barricade (key 6) is what the gold left still buys; its shop row is the last.
xdotool key --window "$window" 6
expect_frame_pixel bars-placing.png 1260 528 "$SHOP_ROW_PLACING" 0 "barricade row being placed"
xdotool mousemove --window "$window" 562 970
sleep 0.2
xdotool click --window "$window" 1
sleep 0.3
expect_frame_pixel bars-clicked.png 1260 528 "$SHOP_ROW_PLACING" 0 "placement still chosen after a click on a bar"
xdotool key --window "$window" Escape

# Fullscreen at the desktop's 1920x1200: bars of 60 rows above and below.
xdotool key --window "$window" F11
for _ in $(seq 100); do geometry; [ "$WIDTH" -eq 1920 ] && break; sleep 0.1; done
[ "$WIDTH" -eq 1920 ] && [ "$HEIGHT" -eq 1200 ] || fail "fullscreen is ${WIDTH}x${HEIGHT}"
expect_frame_pixel fullscreen.png 1050 650 "$MUSEUM" 0 "museum body in fullscreen"
expect_pixel fullscreen.png 960 30 "0,0,0" "bar above the frame in fullscreen"
expect_frame_pixel fullscreen.png 306 620 "$MEGAPHONE" 24 "first megaphone in fullscreen"
xdotool key --window "$window" F11
for _ in $(seq 100); do geometry; [ "$WIDTH" -eq 1600 ] && break; sleep 0.1; done
[ "$WIDTH" -eq 1600 ] && [ "$HEIGHT" -eq 1000 ] || fail "back from fullscreen at ${WIDTH}x${HEIGHT}, not 1600x1000"
stop_game

grep -q '"fullscreen": false' "$work/data/settings.json" || fail "fullscreen not kept as off: $(cat "$work/data/settings.json")"
grep -q '"width": 1600' "$work/data/settings.json" || fail "width not kept: $(cat "$work/data/settings.json")"
grep -q '"height": 1000' "$work/data/settings.json" || fail "height not kept: $(cat "$work/data/settings.json")"

# The next start opens at the kept size; --fullscreen overrides and is kept.
start_game
geometry
[ "$WIDTH" -eq 1600 ] && [ "$HEIGHT" -eq 1000 ] || fail "second start opens ${WIDTH}x${HEIGHT}, not 1600x1000"
# The game stopped above is offered again: N starts a new one.
xdotool key --window "$window" n
expect_frame_pixel restart.png 1050 650 "$MUSEUM" 0 "museum body after a restart"
stop_game
start_game --fullscreen
for _ in $(seq 100); do geometry; [ "$WIDTH" -eq 1920 ] && break; sleep 0.1; done
[ "$WIDTH" -eq 1920 ] && [ "$HEIGHT" -eq 1200 ] || fail "--fullscreen opens ${WIDTH}x${HEIGHT}"
xdotool key --window "$window" n
expect_frame_pixel fullscreen-start.png 1050 650 "$MUSEUM" 0 "museum body when started in fullscreen"
stop_game
grep -q '"fullscreen": true' "$work/data/settings.json" || fail "--fullscreen not kept"

# A screen smaller than the frame (1024x600, no window manager): the first
# window fits it whole, the frame scaled into it.
kill "$wm_pid"
wait "$wm_pid" 2>/dev/null || true
wm_pid=
stop_xvfb
start_xvfb "$work" 1024x600 || fail "no X server"
rm "$work/data/settings.json"
start_game_window "on a small screen" ./orvel
geometry
eval "$(xdotool getwindowgeometry --shell "$window")"  # X and Y on the screen
[ "$WIDTH" -eq 1024 ] && [ "$HEIGHT" -eq 600 ] && [ "$X" -eq 0 ] && [ "$Y" -eq 0 ] ||
  fail "on a 1024x600 screen the first window is ${WIDTH}x${HEIGHT} at ($X, $Y)"
xdotool key --window "$window" n
expect_frame_pixel small-screen.png 1050 650 "$MUSEUM" 0 "museum body on a small screen"
expect_frame_pixel small-screen.png 1260 112 "$SHOP_ROW" 0 "shop row on a small screen"
stop_game
echo "scaled window test passed"
