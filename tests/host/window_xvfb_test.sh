#!/usr/bin/env bash
# The window mode on a virtual X server: the game starts, draws, is resized, takes a real
# (synthetic) mouse click where the stretched picture shows its target, and quits cleanly. Usage: window_xvfb_test.sh TINDLEBROOK_BINARY
set -u
bin="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/tb-window-XXXXXX")"
xvfb_pid=""
game_pid=""

cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in trace.txt out.txt err.txt; do
    [ -f "$work/$f" ] && { echo "--- $f"; tail -n 40 "$work/$f"; }
  done
  exit 1
}

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/setup.sh installs it)"
done

# A free display: Xvfb picks the number itself and writes it to fd 3, so parallel runs never race.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 1 100); do
  n="$(tr -dc '0-9' <"$work/display" 2>/dev/null)"
  if [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY="$display"

# A real window (not the offscreen driver the other tests use), no sound device. --seconds is a
# fuse: the game ends by itself should the test lose track of it.
mkdir -p "$work/w"
# SDL's X11 video keeps a D-Bus connection for the life of the process; libdbus never frees it.
supp="$(cd "$(dirname "$0")" && pwd)/lsan_window.supp"
# No --language: the window reports the desktop's, here French (the game's language 1).
(cd "$work" && exec env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=fr_FR.UTF-8 \
  LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$bin" --trace trace.txt --stats --seed 7 --writable w --seconds 60 >out.txt 2>err.txt) &
game_pid=$!

# Waits up to $2 tenths of a second for $1 lines matching $3 in the trace.
wait_for() {
  local count="$1" tenths="$2" pattern="$3"
  for _ in $(seq 1 "$tenths"); do
    [ "$(grep -c -- "$pattern" "$work/trace.txt" 2>/dev/null)" -ge "$count" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Generous waits throughout: under a full parallel test run the game may draw only a few frames
# a second, and a frame counts 0.1 s of game time at most.
window="$(timeout 60 xdotool search --sync --name '^Tindlebrook$' | head -n 1)"
[ -n "$window" ] || fail "no window appeared"

# The game stretches to the window: at 768 x 576 (three quarters) the title cloud, at design
# (481, 429), is at window pixel (361, 254).
# Asked again each second: a slow start may still set the window's own size after the first ask.
for i in $(seq 1 300); do
  [ $((i % 10)) -eq 1 ] && xdotool windowsize "$window" 768 576
  size="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
  [ "$size" = "768x576" ] && break
  sleep 0.1
done
[ "$size" = "768x576" ] || fail "the window did not resize (geometry $size)"

# The title speaks its name at 4 s and takes touches from 5.5 s: a click on the title cloud says
# it again.
wait_for 1 600 " sound tindlebrook.mp3" || fail "the title did not come"
clicked=""
for _ in $(seq 1 60); do
  xdotool mousemove --window "$window" 361 254 click 1
  if wait_for 2 5 " sound tindlebrook.mp3"; then clicked=yes; break; fi
done
[ -n "$clicked" ] || fail "the click did not reach the game (window $(xdotool getwindowgeometry "$window" | tr '\n' ' '))"

# Closing: SDL turns the signal into its quit event; the host ends the run and exits 0.
kill -TERM "$game_pid"
for _ in $(seq 1 150); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not quit"
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "exit status $rc"

grep -q " scene HelloWorld" "$work/trace.txt" || fail "no title in the trace"
grep -q " call_multilang (Ljava/lang/String;)V 1$" "$work/trace.txt" || fail "the desktop's language did not reach the game"
grep -q "^draw calls/frame: mean " "$work/out.txt" || fail "no stats"
grep -q "^draw calls/frame: mean 0.0 " "$work/out.txt" && fail "nothing was drawn"
echo "window test passed: $(head -n 1 "$work/out.txt")"
exit 0
