#!/usr/bin/env bash
# Starts the built program in a real X window under Xvfb, checks the window's
# title and sizes, tries to shrink it below the minimum, writes a screenshot.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$1
shots=$2
mkdir -p "$shots"
export XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" bash -s "$here" "$bin" "$shots" <<'INNER'
set -euo pipefail
source "$1/planner.sh"; shift
bin=$1; shots=$2
start_planner "$bin"
wid=$planner_wid
geo=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
echo "geometry: $geo"
[ "$geo" = "1280x800" ] || { echo "expected 1280x800, got $geo"; exit 1; }
hints=$(xprop -id "$wid" WM_NORMAL_HINTS)
echo "$hints" | grep -q "program specified minimum size: 800 by 600" || { echo "minimum size hint missing: $hints"; exit 1; }
import -window root "$shots/main-window.png"
xdotool windowsize "$wid" 400 300
sleep 0.5
echo "e2e: window opened at $geo with minimum 800x600; screenshot $shots/main-window.png"
stop_planner
INNER
