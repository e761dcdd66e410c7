#!/usr/bin/env bash
# Starts the built program under Xvfb on a desktop with the accessibility bus
# and drives it with accessible actions alone, as a screen reader would;
# accessibility_client.py says what is checked.
# Usage: accessibility_bus.sh PROGRAM SCREENSHOT_DIR SESSION_FILE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$1
shots=$2
session=$3
mkdir -p "$shots"
export XDG_CONFIG_HOME=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME" "$work"' EXIT
# The program saves back into the session it loaded: a copy, never the fixture.
cp "$session" "$work/session.json"
session=$work/session.json

xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" bash "$here/accessibility_session.sh" \
  bash -s "$here" "$bin" "$shots" "$session" <<'INNER'
set -euo pipefail
source "$1/planner.sh"
e2e=$1; bin=$2; shots=$3; session=$4
# Qt's own file dialog, whatever the calling environment chose.
unset QT_QPA_PLATFORMTHEME
start_planner "$bin"
status=0
# The system's Python, where the Debian package puts pyatspi.
/usr/bin/python3 "$e2e/accessibility_client.py" "$planner_pid" "$session" || status=$?
import -window "$planner_wid" "$shots/e2e-accessibility-end.png" || true
stop_planner
exit $status
INNER
