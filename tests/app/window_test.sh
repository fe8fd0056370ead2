#!/usr/bin/env bash
# The game in a real X window (Xvfb): first start without assets, the first
# frame's pixels, a megaphone placed with the keyboard and the mouse, drawing
# that goes on after a resize there and back and after an unmap and map, and a
# clean exit on SIGTERM.
#   usage: window_test.sh <path of the built game program> [folder for screenshots]
set -euo pipefail

# The game in a folder of its own, without assets.
source "$(dirname "$0")/../support/xvfb.sh"
window_test_setup "$@"
start_xvfb "$work" || fail "no X server"

# A start that found no display is tried again on a new server, the first
# start from no assets again.
before_another_start() {
  [ "$1" = "at the first start" ] && rm -rf "$work/assets"
  stop_xvfb
  start_xvfb "$work" || fail "no X server"
}
start_game() {  # start_game <what> [VAR=value...]
  local what=$1
  shift
  start_game_window "$what" env "$@" ./orvel
}
start_game "at the first start"

# The asset folder was generated before the window opened.
head -n1 "$work/out.txt" | grep -qx "Assets missing — generating…" || fail "no generation message: $(head -n1 "$work/out.txt")"
# Every file its manifest names, and nothing more.
[ -s "$work/assets/manifest" ] || fail "no asset manifest"
(cd "$work/assets" && find sprites sfx -type f | sort) >"$work/made.txt"
tail -n +2 "$work/assets/manifest" | sort >"$work/named.txt"
[ "$(wc -l <"$work/named.txt")" -gt 0 ] || fail "the manifest names no file"
diff "$work/named.txt" "$work/made.txt" >&2 || fail "the assets made are not the ones the manifest names"

eval "$(xdotool getwindowgeometry --shell "$window")"  # sets X and Y

expect_pixel first.png 1050 650 "139,164,200" "museum body"
expect_pixel first.png 1260 112 "50,70,90" "shop row of an unlocked tower"

# Key 1 chooses the megaphone; a click on open ground places it.
xdotool mousemove --window "$window" 300 620
xdotool key --window "$window" 1
sleep 0.3
xdotool click --window "$window" 1
expect_pixel placed.png 306 620 "0,206,201" "megaphone"
expect_pixel placed.png 1260 112 "80,100,60" "shop row being placed"

# A window manager shrinks the window to another aspect and gives its size
# back: the frame is drawn on, scaled to 800x450 between black bars 75 rows
# high, a click lands where the frame shows it (window (75, 375) shows frame
# (120, 480)), and the frame is whole again afterwards.
xdotool windowsize --sync "$window" 800 600
xdotool mousemove --window "$window" 75 375
sleep 0.3
xdotool click --window "$window" 1
expect_pixel small.png 79 375 "0,206,201" "megaphone placed in the shrunken window"
expect_pixel small.png 400 30 "0,0,0" "bar above the shrunken frame"
xdotool windowsize --sync "$window" 1280 720
expect_pixel restored.png 1050 650 "139,164,200" "museum body after the resize"
xdotool key --window "$window" Escape
expect_pixel restored.png 1260 112 "50,70,90" "shop row after leaving placement"

# Unmapped and mapped again (minimised and restored): still drawing, and the
# game paused itself (the map dimmed) until P resumes it.
xdotool windowunmap --sync "$window"
xdotool windowmap --sync "$window"
expect_pixel remapped.png 1050 650 "93,111,137" "dimmed museum body of the paused game after a remap"
xdotool key --window "$window" p
xdotool key --window "$window" 1
expect_pixel resumed.png 1260 112 "80,100,60" "shop row being placed after a remap"
expect_pixel resumed.png 1050 650 "139,164,200" "museum body once resumed"

stop_game

# The title reads as written, whatever the locale: the window manager gets
# its UTF-8 form (_NET_WM_NAME) and a WM_NAME that is not double-encoded.
title="ORVEL DEFENSE — 가온 캠퍼스 방어전"
for locale in C C.UTF-8; do
  start_game "under LANG=$locale" LANG="$locale" LC_ALL="$locale"
  for property in _NET_WM_NAME WM_NAME; do
    got=$(LC_ALL=C.UTF-8 xprop -id "$window" -notype "$property")
    [ "$got" = "$property = \"$title\"" ] || fail "title under LANG=$locale: $got"
  done
  kill -TERM "$game_pid"
  wait "$game_pid" || fail "exit status $? after SIGTERM under LANG=$locale"
  game_pid=
done
echo "window test passed"
