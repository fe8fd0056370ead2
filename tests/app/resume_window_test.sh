#!/usr/bin/env bash
# A game in a real X window (Xvfb) stopped mid-wave and taken up again: a
# megaphone placed, the wave started, the program told to stop; started again
# it offers the saved game, Enter resumes it paused, P lets it run, and the
# megaphone stands where it was.
#   usage: resume_window_test.sh <path of the built game program> [folder for screenshots]
set -euo pipefail

source "$(dirname "$0")/../support/xvfb.sh"
window_test_setup "$@"
start_xvfb "$work" || fail "no X server"

start_game() {
  start_game_window "$1" ./orvel
  eval "$(xdotool getwindowgeometry --shell "$window")"  # sets X and Y
}

start_game "at the first start"
expect_pixel first.png 1050 650 "139,164,200" "museum body"
xdotool mousemove --window "$window" 300 620
xdotool key --window "$window" 1
sleep 0.3
xdotool click --window "$window" 1
expect_pixel placed.png 306 620 "0,206,201" "megaphone"
xdotool key --window "$window" Escape space
sleep 5  # the first enemies are on their way
stop_game
[ -s "$work/data/savegame" ] || fail "no saved game after SIGTERM mid-wave"

start_game "with a saved game"
# The offer dims everything behind it, the megaphone too.
expect_pixel offer.png 1050 650 "42,53,68" "museum body dimmed under the saved-game offer"
xdotool key --window "$window" Return
expect_pixel resumed.png 1050 650 "93,111,137" "dimmed museum body of the resumed game, paused"
xdotool key --window "$window" p
expect_pixel running.png 306 620 "0,206,201" "megaphone where it was placed"
[ -s "$work/data/savegame" ] || fail "the save went before the game ended"
stop_game
echo "resume window test passed"
