#!/usr/bin/env bash
# Runs the program as installed into a DESTDIR tree (cmake --install) on a
# desktop with the accessibility bus, started with a file on its command line
# as a file manager's "Open with" starts it: a session file (the athletes view
# shows its athletes; given by a relative path), an athlete CSV file (the
# athletes view with the import report), a file that is no session (the home
# view with its message). opened_file_client.py reads what the window shows.
# Usage: installed_program.sh TREE SCREENSHOT_DIR DATA_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$1
shots=$2
data=$3
bin=$tree/usr/bin/kivora-planner
[ -x "$bin" ] || { echo "not installed: $bin"; exit 1; }
mkdir -p "$shots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$data/session_unassigned.json" "$work/plan.json"
printf 'surname;first name;sex;year of birth;weight;team;UUID\nBergström;Anna;w;2012;41,5;JC Nord;\nKaya;Emre;m;2011;38;Budokan;\nBerg;Ole;x;2011;38;Budokan;\n' \
  >"$work/athletes.csv"
printf '{"version": 1, "athletes": [' >"$work/broken.json"

xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" bash "$here/accessibility_session.sh" \
  bash -s "$here" "$bin" "$shots" "$work" <<'INNER'
set -euo pipefail
source "$1/planner.sh"
e2e=$1; bin=$2; shots=$3; work=$4
unset QT_QPA_PLATFORMTHEME
cd "$work"
status=0
for case in session:plan.json csv:athletes.csv broken:"$work/broken.json"; do
  name=${case%%:*}
  file=${case#*:}
  # Each start with its own preferences and recovery folder.
  export XDG_CONFIG_HOME=$work/config-$name XDG_DATA_HOME=$work/data-$name
  start_planner "$bin" "$file"
  /usr/bin/python3 "$e2e/opened_file_client.py" "$planner_pid" "$name" || status=1
  import -window "$planner_wid" "$shots/e2e-installed-open-$name.png" || true
  stop_planner
done
exit $status
INNER
