#!/usr/bin/env bash
# The Debian package as a player gets it: made twice with CPack from this
# build folder (the same bytes), checked with lintian, dpkg-deb,
# desktop-file-validate and appstreamcli, unpacked with dpkg -x
# into a temporary root (nothing is installed on this machine), and the game
# started from there under Xvfb with a read-only program folder and a fresh
# HOME: its window opens, drawn with the package's own assets (none are made in
# that home's data folder), and it ends cleanly.
#   usage: installed_package_test.sh <build folder>
set -euo pipefail

build=$1
work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  chmod -R u+w "$work"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/err.txt" ] && sed 's/^/  game stderr: /' "$work/err.txt" >&2; exit 1; }

# The package, made twice: byte for byte the same (the files' times are the
# source's, SOURCE_DATE_EPOCH).
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1765843200}
for copy in package again; do
  cpack --config "$build/CPackConfig.cmake" -B "$work/$copy" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
done
debs=("$work"/package/orvel-defense_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}
cmp "$deb" "$work/again/$(basename "$deb")" || fail "two packages of one build differ"

# Debian's own checks find nothing to report (errors and warnings).
lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt" >&2; fail "lintian"; }

# Its fields: the runtime libraries and the fonts, never a -dev package.
[ "$(dpkg-deb --field "$deb" Package)" = orvel-defense ] || fail "package name"
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "section"
depends=$(dpkg-deb --field "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for needed in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 \
              libcairo2 libfontconfig1 libsndfile1 fonts-nanum fonts-noto-color-emoji; do
  grep -qxF "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done
if grep -q -- "-dev$" <<<"$names"; then fail "Depends names a development package: $depends"; fi

# Its files, owned by root.
icon_sizes="16 32 48 64 128 256"
expected=$( {
  printf '%s\n' ./usr/games/orvel ./usr/share/applications/orvel-defense.desktop ./usr/share/doc/orvel-defense/README.md \
    ./usr/share/doc/orvel-defense/changelog.gz ./usr/share/doc/orvel-defense/copyright \
    ./usr/share/man/man6/orvel.6.gz ./usr/share/man/ko/man6/orvel.6.gz \
    ./usr/share/locale/en/LC_MESSAGES/orvel-defense.mo ./usr/share/metainfo/io.orvel_defense.orvel.metainfo.xml
  for size in $icon_sizes; do echo "./usr/share/icons/hicolor/${size}x${size}/apps/orvel-defense.png"; done
  (cd "$build/packaging/shared" && find assets -type f) | sed 's|^|./usr/share/games/orvel-defense/|'
  (cd "$(dirname "$0")/../.." && find data/maps -name '*.json') | sed 's|^data/|./usr/share/games/orvel-defense/|'
} | sort)
grep -qx ./usr/share/games/orvel-defense/assets/manifest <<<"$expected" || fail "the build made no shared assets"
dpkg-deb --contents "$deb" >"$work/contents"
files=$(grep -v '^d' "$work/contents" | awk '{print $6}' | sort)
[ "$files" = "$expected" ] || fail "package files:
$files"
if awk '$2 != "root/root"' "$work/contents" | grep -q .; then fail "files not owned by root: $(awk '$2 != "root/root"' "$work/contents")"; fi

# Unpacked into a root of its own.
root=$work/root
dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/orvel-defense.desktop" || fail "desktop entry"
exec_line=$(grep '^Exec=' "$root/usr/share/applications/orvel-defense.desktop")
[ "$exec_line" = "Exec=orvel" ] && [ -x "$root/usr/games/orvel" ] || fail "the menu entry starts another program: $exec_line"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.orvel_defense.orvel.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt" >&2; fail "AppStream metainfo"; }
for size in $icon_sizes; do
  got=$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/orvel-defense.png")
  [ "$got" = "${size}x${size}" ] || fail "icon ${size}x${size} is $got"
done
zcat "$root/usr/share/man/man6/orvel.6.gz" | grep -q '^\.TH ORVEL 6' || fail "man page"
zcat "$root/usr/share/man/ko/man6/orvel.6.gz" | grep -q '^\.TH ORVEL 6' || fail "Korean man page"
program=$root/usr/games/orvel
[ "$("$program" --version)" = "ORVEL DEFENSE $(dpkg-deb --field "$deb" Version)" ] || fail "--version differs from the package"
# The installed game finds its English catalogue where the package put it.
[ "$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work" LANG=C.UTF-8 "$program" --help | head -n 1)" = "Usage: orvel [OPTION]..." ] ||
  fail "the installed game does not speak English"
[ "$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work" LANG=ko_KR.UTF-8 "$program" --help | head -n 1)" = "사용법: orvel [옵션]" ] ||
  fail "the installed game does not speak Korean"

# The program folder is read-only, as under /usr/games; root ignores
# permission bits, so as root the game runs without the capabilities that let it.
chmod -R a-w "$root"
as_player=()
[ "$(id -u)" -eq 0 ] && as_player=(setpriv --bounding-set -dac_override,-dac_read_search,-fowner --)
if "${as_player[@]}" touch "$root/usr/games/probe" 2>/dev/null; then fail "the program folder stays writable"; fi

home=$work/home
mkdir "$home"
source "$(dirname "$0")/../support/xvfb.sh"
start_xvfb "$work" || fail "no X server"
# A start that finds no display on a server that has just answered is tried again.
# In Korean, whose title the window is found by.
start_game_window "as installed" env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u SDL_VIDEODRIVER HOME="$home" \
  LANGUAGE=ko SDL_AUDIODRIVER=dummy "${as_player[@]}" "$program"

data=$home/.local/share/orvel-defense
shared=$root/usr/share/games/orvel-defense/assets
# Every file the shared assets' manifest names, and nothing more.
[ "$(cd "$shared" && find sprites sfx -type f | sort)" = "$(tail -n +2 "$shared/manifest" | sort)" ] ||
  fail "the package's assets are not the ones their manifest names"
eval "$(xdotool getwindowgeometry --shell "$window")"  # sets X and Y
for _ in $(seq 50); do
  import -window root "$work/screen.png"
  [ "$(pixel "$work/screen.png" 1050 650)" = "139,164,200" ] && break
  sleep 0.2
done
[ "$(pixel "$work/screen.png" 1050 650)" = "139,164,200" ] || fail "the museum is not drawn"

# A setting changed is kept where the desktop keeps settings, not among the data.
xdotool key --window "$window" m
for _ in $(seq 50); do [ -s "$home/.config/orvel-defense/settings.json" ] && break; sleep 0.1; done
grep -q '"muted": true' "$home/.config/orvel-defense/settings.json" 2>/dev/null || fail "no settings in ~/.config"
[ ! -e "$data/data/settings.json" ] || fail "settings written into the data folder"
[ ! -e "$data/assets" ] || fail "assets made in $data although the package has them: $(cat "$work/out.txt")"

stop_game
if grep -q "ORVEL DEFENSE:" "$work/err.txt"; then fail "the game reported an error"; fi
echo "installed package test passed"
