# Shared by the window tests (source it): a private Xvfb server, and the game's
# window on it. The caller stops the server with stop_xvfb when it is done.

ORVEL_TITLE="ORVEL DEFENSE — 가온 캠퍼스 방어전"

# Starts Xvfb on a display number of its own, waits for it and exports
# DISPLAY. The screen is 1280x720 unless another size is given.
# The number is drawn at random from a wide range rather than the lowest free
# one: a server another test has just stopped may still be going away, and a
# game that reached it would find no display. Xvfb refuses a number in use
# (its lock file), so a clash only means drawing again.
start_xvfb() {  # start_xvfb <work folder> [WIDTHxHEIGHT]
  local attempt
  for attempt in $(seq 10); do
    try_xvfb "$1" $((100 + RANDOM % 30000)) "${2:-1280x720}" && return 0
    stop_xvfb
  done
  echo "Xvfb did not start: $(cat "$1/xvfb.log")" >&2
  return 1
}
try_xvfb() {  # try_xvfb <work folder> <display number> <WIDTHxHEIGHT>
  : >"$1/display"
  # -displayfd: the number is written once the server takes clients.
  Xvfb ":$2" -displayfd 3 -screen 0 "$3x24" -nolisten tcp 3>"$1/display" >"$1/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$1/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  [ "$(tr -dc 0-9 <"$1/display")" = "$2" ] || return 1
  export DISPLAY=":$2"
  for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# Stops the server and waits until it is gone, so that the next test to take
# its display number finds nothing of it left.
stop_xvfb() {
  [ -n "$xvfb_pid" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

# Whether the server is still running and still takes a new client: said
# when a game found no display.
describe_xvfb() {
  local running=no answering=no
  kill -0 "$xvfb_pid" 2>/dev/null && running=yes
  xdotool getdisplaygeometry >/dev/null 2>&1 && answering=yes
  echo "server $DISPLAY running: $running, taking clients: $answering"
}

# Prints the id of the window titled $ORVEL_TITLE once it exists; fails when the
# process `pid` ends first or after a minute.
# xdotool's name search reads the legacy window name, where the non-ASCII part
# of the title is encoded: search by its ASCII start, then compare the whole
# UTF-8 title.
find_game_window() {  # find_game_window <pid>
  local candidate
  for _ in $(seq 600); do
    for candidate in $(xdotool search --name "^ORVEL DEFENSE" 2>/dev/null || true); do
      if [ "$(xdotool getwindowname "$candidate")" = "$ORVEL_TITLE" ]; then echo "$candidate"; return 0; fi
    done
    kill -0 "$1" 2>/dev/null || { echo "the game ended before its window opened" >&2; return 1; }
    sleep 0.1
  done
  echo "no window titled '$ORVEL_TITLE'" >&2
  return 1
}

# Whether two "r,g,b" colours differ by at most `tolerance` in every channel.
colour_near() {  # colour_near <r,g,b> <r,g,b> <tolerance>
  local a b i
  IFS=, read -ra a <<<"$1"
  IFS=, read -ra b <<<"$2"
  [ "${#a[@]}" -eq 3 ] && [ "${#b[@]}" -eq 3 ] || return 1
  for i in 0 1 2; do
    [ "${a[i]}" -ge $((b[i] - $3)) ] && [ "${a[i]}" -le $((b[i] + $3)) ] || return 1
  done
}

# The colour of one pixel of a screenshot, as "r,g,b", at window coordinates
# (X and Y: the window's position, from `xdotool getwindowgeometry --shell`).
pixel() {  # pixel <png> <x> <y>
  convert "$1" -crop "1x1+$((X + $2))+$((Y + $3))" -depth 8 txt:- | tail -n1 | sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# What every window test starts with: a work folder holding a copy of the game
# program, a cleanup on exit (the game, a window manager if one was started, the
# X server, the folder), fail() showing the game's error output, SDL left to
# choose its real drivers, and the sanitizer's suppressions. Sets $program,
# $shots and $work; the caller sets game_pid and wm_pid as it starts them.
window_test_setup() {  # window_test_setup <game program> [folder for screenshots]
  program=$1
  shots=${2:-}
  work=$(mktemp -d)
  xvfb_pid= game_pid= wm_pid=
  trap window_test_cleanup EXIT
  cp "$program" "$work/orvel"
  : >"$work/orvel-build-folder"  # a build folder: the game's data stays in $work
  # A player past the first game's guide, whose plates would cover what these tests look at.
  mkdir -p "$work/data"
  printf '{"guide_done": true}\n' >"$work/data/settings.json"
  unset SDL_VIDEODRIVER SDL_AUDIODRIVER
  # In the sanitizer build: small allocations that system libraries never free are not the game's.
  LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/../app" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export LSAN_OPTIONS
}
window_test_cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
fail() { echo "FAIL: $*" >&2; [ -f "$work/err.txt" ] && sed 's/^/  game stderr: /' "$work/err.txt" >&2; exit 1; }
# Stops the game with SIGTERM, as a desktop session does; it must exit cleanly.
stop_game() {
  kill -TERM "$game_pid"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=
  [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
}

# Starts the game in $work with the given command (e.g. `env LANG=C ./orvel`
# or `./orvel --fullscreen`) and waits for its window; sets game_pid and window.
# In full parallel runs a game has now and then found no display at all
# although its server had just answered. Such a start is tried again, twice at
# most, after the caller's `before_another_start` if it defines one (the first
# window test starts a new server there); what the server looked like is
# printed.
start_game_window() {  # start_game_window <what> <command...>
  local what=$1 attempt
  shift
  window=
  for attempt in 1 2 3; do
    (cd "$work" && exec "$@" >"$work/out.txt" 2>"$work/err.txt") &
    game_pid=$!
    window=$(find_game_window "$game_pid") && return 0
    grep -q "no display" "$work/err.txt" || fail "no game window $what"
    echo "start $attempt $what found no display; $(describe_xvfb)" >&2
    wait "$game_pid" || true
    game_pid=
    if declare -F before_another_start >/dev/null; then before_another_start "$what"; else sleep 0.5; fi
  done
  fail "no game window $what"
}

# A screenshot of the whole screen, kept in the screenshot folder if one was given.
shoot() { import -window root "$1"; [ -z "$shots" ] || cp "$1" "$shots/"; }
# Waits until the pixel at window coordinates shows the colour, taking fresh
# screenshots. Needs X and Y (the window's position).
expect_pixel() {  # expect_pixel <name> <x> <y> <r,g,b> <what>
  local got=
  for _ in $(seq 50); do
    shoot "$work/$1"
    got=$(pixel "$work/$1" "$2" "$3")
    [ "$got" = "$4" ] && return 0
    sleep 0.2
  done
  fail "$5 at ($2, $3): expected $4, got $got"
}
