#!/usr/bin/env bash
# Starts the built program in a real X window under Xvfb, checks the window's
# title and sizes, tries to shrink it below the minimum, writes a screenshot.
set -euo pipefail
bin=$1
shots=$2
mkdir -p "$shots"
export XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

xvfb-run -a -s "-screen 0 1600x1000x24" bash -s "$bin" "$shots" <<'INNER'
set -euo pipefail
bin=$1; shots=$2
# A real X window, whatever platform the calling environment chose.
QT_QPA_PLATFORM=xcb "$bin" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
wid=""
for _ in $(seq 1 300); do
  wid=$(xdotool search --onlyvisible --name '^Kivora Planner$' 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no window titled 'Kivora Planner'"; exit 1; }
sleep 1.5
geo=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
echo "geometry: $geo"
[ "$geo" = "1280x800" ] || { echo "expected 1280x800, got $geo"; exit 1; }
hints=$(xprop -id "$wid" WM_NORMAL_HINTS)
echo "$hints" | grep -q "program specified minimum size: 800 by 600" || { echo "minimum size hint missing: $hints"; exit 1; }
import -window root "$shots/main-window.png"
xdotool windowsize "$wid" 400 300
sleep 0.5
echo "e2e: window opened at $geo with minimum 800x600; screenshot $shots/main-window.png"
kill $pid
wait $pid 2>/dev/null || true
INNER
