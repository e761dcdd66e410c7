#!/usr/bin/env bash
# Starts the built program under Xvfb with private home and data folders, imports
# an athlete CSV file through Qt's own file dialog (unsaved work), waits for the
# recovery file, kills the program with SIGKILL and starts it again: the home
# view must offer the work back, and Restore must bring it back. Screenshots of
# the offer and of the restored athletes.
set -euo pipefail
bin=$1
shots=$2
mkdir -p "$shots"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME=$root/home XDG_CONFIG_HOME=$root/config XDG_DATA_HOME=$root/data XDG_CACHE_HOME=$root/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
printf 'surname;first name;sex;year of birth;weight;team\nBergström;Anna;w;2012;41,5;JC Nord\nKaya;Emre;m;2011;38;Budokan\n' \
  >"$HOME/athletes.csv"
# A short recovery period, so the test need not wait the real one.
export KIVORA_RECOVERY_PERIOD_MS=500

xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" bash -s "$bin" "$shots" "$root" <<'INNER'
set -euo pipefail
bin=$1; shots=$2; root=$3
folder="$XDG_DATA_HOME/Kivora/Kivora Planner/recovery"
unset QT_QPA_PLATFORMTHEME
pid=""
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null || true' EXIT

start() {
  QT_QPA_PLATFORM=xcb "$bin" &
  pid=$!
  wid=""
  for _ in $(seq 1 300); do
    wid=$(xdotool search --onlyvisible --name '^Kivora Planner$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "no window titled 'Kivora Planner'"; exit 1; }
  sleep 1.5
}

# Waits until a command succeeds (about 10 s at most).
wait_for() {
  for _ in $(seq 1 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
recovery_files() { find "$folder" -maxdepth 1 -name '*.json' 2>/dev/null | sort; }
holds_athletes() { grep -q 'Bergström' "$1" 2>/dev/null && grep -q 'Kaya' "$1"; }
one_file_with_athletes() { [ "$(recovery_files | wc -l)" = 1 ] && holds_athletes "$(recovery_files)"; }

# First run: the CSV card, then Qt's file dialog with the file's path typed in.
start
first=$pid
import -window "$wid" -depth 8 "$root/plain.ppm"
xdotool mousemove --window "$wid" 760 230 click 1
dialog=""
for _ in $(seq 1 100); do
  dialog=$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$wid" | head -1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || { echo "no file dialog came up"; exit 1; }
sleep 0.5
xdotool mousemove --window "$dialog" 20 20
xdotool type --delay 20 "$HOME/athletes.csv"
xdotool key Return
wait_for one_file_with_athletes || { echo "no recovery file with the imported athletes:"; recovery_files; exit 1; }
left=$(recovery_files)
echo "e2e: recovery file written: $left"

kill -9 $first
wait $first 2>/dev/null || true
pid=""
[ -f "$left" ] || { echo "the recovery file went with the killed program"; exit 1; }

# Second run: the leftover is found and held by the new process while offered.
start
second=$pid
wait_for test -f "${left%.json}.lock" || { echo "the leftover was not taken up"; exit 1; }
owner=$(head -1 "${left%.json}.lock")
[ "$owner" = "$second" ] || { echo "the leftover's lock belongs to $owner, not to the new program $second"; exit 1; }
import -window "$wid" "$shots/e2e-recovery-offered.png"
import -window "$wid" -depth 8 "$root/offered.ppm"

# The callout sits between the intro and the cards; its Restore button is the
# filled brand-coloured area at its right end.
target=$(python3 - "$root/plain.ppm" "$root/offered.ppm" <<'PY'
import sys

def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return int(fields[1]), int(fields[2]), data[pos + 1:]

def pixel(img, x, y):
    w, _, px = img
    i = (y * w + x) * 3
    return px[i], px[i + 1], px[i + 2]

plain, offered = read_ppm(sys.argv[1]), read_ppm(sys.argv[2])
w, h, _ = offered
# The cards moved down: the first card's top border (a long grey row) is lower.
def grey(p):
    return p[0] < 240 and abs(p[0] - p[1]) < 12 and abs(p[1] - p[2]) < 12
def first_card_top(img):
    for y in range(150, h):
        if sum(1 for x in range(300, 580) if grey(pixel(img, x, y))) > 200:
            return y
    return None
before, after = first_card_top(plain), first_card_top(offered)
assert before and after and after > before + 30, f"no callout above the cards (card top {before} -> {after})"
# Strongly brand-coloured pixels (filled button) above the cards.
hits = [(x, y) for y in range(140, after) for x in range(260, w)
        if (lambda p: p[0] - p[1] > 60 and p[2] - p[1] > 80)(pixel(offered, x, y))]
assert len(hits) > 200, f"no filled Restore button in the callout ({len(hits)} pixels)"
xs = sorted(x for x, _ in hits)
ys = sorted(y for _, y in hits)
print(xs[len(xs) // 2], ys[len(ys) // 2])
PY
)
echo "e2e: the home view offers the work back; Restore at $target"

xdotool mousemove --window "$wid" $target click 1
wait_for test ! -f "$left" || { echo "the leftover was not taken over by Restore"; exit 1; }
wait_for one_file_with_athletes || { echo "the restored work is not kept in a recovery file"; recovery_files; exit 1; }
sleep 0.5
import -window "$wid" "$shots/e2e-recovery-restored.png"
echo "e2e: Restore brought the work back"

kill -9 $pid
wait $pid 2>/dev/null || true
pid=""
INNER
