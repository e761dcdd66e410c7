#!/usr/bin/env bash
# Starts the built program under Xvfb with fresh preferences (German, the
# default), asks to save with Ctrl+S and checks that Qt's own save dialog comes
# up with its German title; writes a screenshot of the dialog.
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
# Qt's own dialogs, whatever the calling environment chose.
unset QT_QPA_PLATFORMTHEME
start_planner "$bin"
wid=$planner_wid

# Without a window manager the keyboard goes to the window under the pointer.
xdotool mousemove --window "$wid" 640 400
xdotool key ctrl+s
dialog=""
for _ in $(seq 1 100); do
  dialog=$(xdotool search --onlyvisible --name '^Speichern unter$' 2>/dev/null | head -1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
if [ -z "$dialog" ]; then
  echo "no dialog titled 'Speichern unter'; windows:"
  xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null || true
  exit 1
fi
sleep 0.5
import -window "$dialog" "$shots/e2e-qt-save-dialog-de.png"
echo "e2e: Qt's save dialog is titled 'Speichern unter'"

xdotool mousemove --window "$dialog" 10 10
xdotool key Escape
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name '^Speichern unter$' >/dev/null 2>&1 || break
  sleep 0.1
done
if xdotool search --onlyvisible --name '^Speichern unter$' >/dev/null 2>&1; then
  echo "the dialog did not close on Escape"; exit 1
fi
stop_planner
INNER
