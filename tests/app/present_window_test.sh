#!/usr/bin/env bash
# The frame shown on both paths in real X windows (Xvfb, with Mesa's GL in
# software): present_window_check compares the pictures.
#   usage: present_window_test.sh <path of present_window_check>
set -euo pipefail

source "$(dirname "$0")/../support/xvfb.sh"
window_test_setup "$1"
# Room for the largest window the check opens, wholly on the screen.
start_xvfb "$work" 1920x1200 || fail "no X server"
SDL_VIDEODRIVER=x11 "$program" || fail "the pictures differ"
echo "present window test passed"
