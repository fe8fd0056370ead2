#!/usr/bin/env bash
# A replay started from the hall of fame in a real X window (Xvfb): a stored
# log of a short game and a record naming it; the panel marks its line, a click
# plays it (the replay mark in the status bar, the recorded megaphone on the
# map, no commands taken), Esc goes back to a new game of the player's own.
# The stored log is of the current simulation version: when SIMULATION_VERSION
# is raised it is recorded anew, like the golden log (a hard game, a megaphone
# at (300, 620) before the first tick, every wave started early, 60 ticks a second).
#   usage: replay_window_test.sh <path of the built game program> [folder for screenshots]
set -euo pipefail

source "$(dirname "$0")/../support/xvfb.sh"
window_test_setup "$@"
start_xvfb "$work" || fail "no X server"

replay=20261215-120000-0000000001352b2f-1.orvlog
mkdir -p "$work/data/replays"
cp "$(dirname "$0")/logs/short_defeat.orvlog" "$work/data/replays/$replay"
cat >"$work/data/hall_of_fame.json" <<JSON
[
  {"name": "가온", "score": 0, "wave": 4, "victory": false, "date": "2026-12-15", "difficulty": "hard", "replay": "$replay"}
]
JSON
cp "$work/data/hall_of_fame.json" "$work/hof.before"

start_game_window "for the replay" ./orvel
eval "$(xdotool getwindowgeometry --shell "$window")"  # sets X and Y

accent="212,160,48"
status_bar="55,74,87"
megaphone="0,206,201"

expect_pixel first.png 1050 650 "139,164,200" "museum body"
expect_pixel no_mark.png 1140 30 "$status_bar" "status bar without the replay mark"
xdotool key --window "$window" h
# The panel opens on the level being played (보통); Tab shows the hard games.
xdotool key --window "$window" Tab
expect_pixel hall.png 951 150 "$accent" "replay mark on the record's line"
xdotool mousemove --window "$window" 600 150
sleep 0.2
xdotool click --window "$window" 1
expect_pixel replaying.png 1140 30 "$accent" "replay mark in the status bar"
expect_pixel megaphone.png 306 620 "$megaphone" "the recorded megaphone"
# No commands: a build key and a click elsewhere place nothing.
xdotool mousemove --window "$window" 450 620
xdotool key --window "$window" 1
sleep 0.3
xdotool click --window "$window" 1
sleep 0.5
shoot "$work/watched.png"
[ "$(pixel "$work/watched.png" 456 620)" != "$megaphone" ] || fail "a click placed a megaphone during the replay"
xdotool key --window "$window" Escape
expect_pixel left.png 1140 30 "$status_bar" "status bar of a new game, the replay left"
[ "$(pixel "$work/left.png" 306 620)" != "$megaphone" ] || fail "the replay's megaphone stayed in the new game"
cmp -s "$work/data/hall_of_fame.json" "$work/hof.before" || fail "the replay changed the hall of fame"
stop_game
echo "replay window test passed"
