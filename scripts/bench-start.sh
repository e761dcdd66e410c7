#!/usr/bin/env bash
# Start-up benchmark: the planner against an empty Material window, in one X
# server (Xvfb, software OpenGL), runs interleaved. Prints the median time from
# exec to the first rendered frame of each, their ratio, the peak memory of each,
# and the peak memory with a 10,000-athlete / 2,000-pool session on screen.
# Figures only: the exit status says whether it could measure, not how fast.
#   scripts/bench-start.sh [--runs N] [--no-build] [--no-session]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=9
build=1
session=1
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    --no-session) session=0; shift ;;
    *) echo "usage: $0 [--runs N] [--no-build] [--no-session]" >&2; exit 64 ;;
  esac
done
if [ $build = 1 ]; then
  "$root/scripts/build.sh" >/dev/null
fi
b=$root/build
for f in "$b/kivora-planner" "$b/bench/kivora-empty-window" "$b/bench/kivora-session-probe"; do
  [ -x "$f" ] || { echo "bench-start: $f is not built" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "bench-start: xvfb-run is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
session_args=()
if [ $session = 1 ]; then
  "$b/bench/kivora-session-probe" write "$work/session.json"
  session_args=(--session-probe "$b/bench/kivora-session-probe" --session-file "$work/session.json")
fi

# A first start with its own settings and caches, the same for every run; a
# real X window drawn by Mesa's software OpenGL.
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 LC_ALL=C.UTF-8
unset QT_QUICK_BACKEND QT_SCALE_FACTOR QSG_RENDER_LOOP
echo "bench-start: $runs interleaved runs each on $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" python3 "$root/bench/start/measure_start.py" \
  --runs "$runs" --empty "$b/bench/kivora-empty-window" --planner "$b/kivora-planner" "${session_args[@]}"
