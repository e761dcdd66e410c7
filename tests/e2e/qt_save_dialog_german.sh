#!/usr/bin/env bash
# Starts the built program under Xvfb with fresh preferences (German, the
# default), asks to save with Ctrl+S and checks that Qt's own save dialog comes
# up with its German title; writes a screenshot of the dialog.
set -euo pipefail
bin=$1
shots=$2
mkdir -p "$shots"
export XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

xvfb-run -a -s "-screen 0 1600x1000x24" bash -s "$bin" "$shots" <<'INNER'
set -euo pipefail
bin=$1; shots=$2
# A real X window and Qt's own dialogs, whatever the calling environment chose.
unset QT_QPA_PLATFORMTHEME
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
kill $pid
wait $pid 2>/dev/null || true
INNER
