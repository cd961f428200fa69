#!/usr/bin/env bash
# kiosk_test.sh GAME: kiosk mode on a bare X server (Xvfb, no window manager, as many
# kiosks run): the window must really cover the screen and the game be laid out for
# it, not stay at its windowed size while the game lays out for the full screen.
set -euo pipefail
game=$1
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "kiosk test: $*" >&2; exit 1; }
command -v Xvfb > /dev/null || fail "Xvfb is not installed (scripts/setup installs xvfb)"

# A display of its own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$(head -1 "$work/display")"

printf 'wait 1.5\nscreenshot kiosk\nwait 0.2\nquit\n' > "$work/look.txt"

# Runs the game with `$@` and checks that its window covers the screen, that it was
# laid out for it, and that what it drew is the whole screen.
check_kiosk() {
  local what=$1 data=$2
  shift 2
  rm -rf "$work/shots"
  SDL_AUDIODRIVER=dummy "$game" "$@" --log --data-dir "$data" --script "$work/look.txt" \
    --screenshots "$work/shots" > "$work/game.log" 2>&1 &
  local game_pid=$! geometry=""
  for _ in $(seq 100); do
    geometry=$(xwininfo -name "Cupcake Kitchen" 2> /dev/null | awk '/-geometry/ {print $2}') || true
    [ -n "$geometry" ] && [ -f "$work/shots/kiosk.png" ] && break
    sleep 0.1
  done
  wait "$game_pid" || { cat "$work/game.log"; fail "$what: the game failed"; }
  [ "$geometry" = "1280x1024+0+0" ] ||
    fail "$what: the window is ${geometry:-not found}, not the 1280x1024 screen"
  # 1280 x 1024 shows 1200 x 960 design units.
  grep -q "s_RealDesignSize.w 1199.99" "$work/game.log" ||
    { grep -i "RealDesign" "$work/game.log"; fail "$what: the game was not laid out for the screen"; }
  local size
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$work/shots/kiosk.png")
  [ "$size" = "1280x1024" ] || fail "$what: the screen was drawn at $size"
}

check_kiosk "--kiosk" "$work/data/" --kiosk
# The grown-ups' switch, remembered from an earlier run.
mkdir -p "$work/remembered"
printf '{"kioskMode": true}\n' > "$work/remembered/settings.json"
check_kiosk "the remembered switch" "$work/remembered/"
echo "kiosk test: the window covers the 1280x1024 screen with no window manager"
