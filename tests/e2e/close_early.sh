#!/usr/bin/env bash
# Starts the built program RUNS times (default 20) under Xvfb and, as soon as its
# window is mapped, asks it to close the way a window manager's close button
# does (WM_DELETE_WINDOW). Nothing has been changed, so every run must end by
# itself within 20 seconds; a run that does not is a close request ignored.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$1
runs=${2:-20}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME=$root/home XDG_CONFIG_HOME=$root/config XDG_DATA_HOME=$root/data XDG_CACHE_HOME=$root/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" bash -s "$here" "$bin" "$runs" <<'INNER'
set -euo pipefail
here=$1; bin=$2; runs=$3
unset QT_QPA_PLATFORMTHEME
pid=""
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null || true' EXIT
ignored=0
for run in $(seq 1 "$runs"); do
  QT_QPA_PLATFORM=xcb "$bin" &
  pid=$!
  wid=""
  for _ in $(seq 1 1500); do
    wid=$(xdotool search --onlyvisible --pid "$pid" --name '^Kivora Planner$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "run $run: the program ended before its window appeared"; exit 1; }
    sleep 0.02
  done
  [ -n "$wid" ] || { echo "run $run: no window titled 'Kivora Planner'"; exit 1; }
  [ -n "${CLOSE_DELAY:-}" ] && sleep "$(awk -v m="$CLOSE_DELAY" -v s="$RANDOM" 'BEGIN{srand(s); print rand()*m}')"
  python3 "$here/close_request.py" "$wid"
  ended=""
  for _ in $(seq 1 200); do
    if ! kill -0 "$pid" 2>/dev/null; then ended=1; break; fi
    sleep 0.1
  done
  if [ -n "$ended" ]; then
    status=0
    wait "$pid" || status=$?
    [ "$status" = 0 ] || { echo "run $run: the program ended with status $status"; exit 1; }
    echo "run $run: closed"
  else
    echo "run $run: the close request was ignored (still running after 20 s)"
    ignored=$((ignored + 1))
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  pid=""
done
echo "e2e: $runs starts closed right after the window appeared, $ignored ignored"
[ "$ignored" = 0 ]
INNER
