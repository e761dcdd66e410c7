#!/usr/bin/env bash
# Starts the built program under Xvfb with fresh preferences, clicks the
# "start fresh" card of the home view and checks in the window's pixels that the
# sidebar's athletes item went from disabled (grey text) to enabled and current
# (brand-coloured text on its highlight). Screenshots before and after.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$1
shots=$2
mkdir -p "$shots"
export XDG_CONFIG_HOME=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME" "$work"' EXIT

xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" bash -s "$here" "$bin" "$shots" "$work" <<'INNER'
set -euo pipefail
source "$1/planner.sh"; shift
bin=$1; shots=$2; work=$3
start_planner "$bin"
wid=$planner_wid

import -window "$wid" "$shots/e2e-home.png"
import -window "$wid" -depth 8 "$work/before.ppm"

# The "start fresh" card is the first card of the home view: below the title,
# right of the sidebar.
xdotool mousemove --window "$wid" 360 300 click 1
sleep 1.0
import -window "$wid" "$shots/e2e-after-start-fresh.png"
import -window "$wid" -depth 8 "$work/after.ppm"

python3 - "$work/before.ppm" "$work/after.ppm" <<'PY'
import sys

def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6", fields[0]
    w, h, maxval = int(fields[1]), int(fields[2]), int(fields[3])
    assert maxval == 255
    return w, h, data[pos + 1:]

def pixel(img, x, y):
    w, _, px = img
    i = (y * w + x) * 3
    return px[i], px[i + 1], px[i + 2]

def brand_text(p):
    r, g, b = p
    return r - g > 40 and b - g > 50

def highlight_bands(img):
    # Rows where the sidebar's right edge shows the current item's tinted
    # background, which differs from the plain sidebar colour.
    plain = pixel(img, 220, 460)
    rows = [y for y in range(30, 400) if sum(abs(a - b) for a, b in zip(pixel(img, 215, y), plain)) > 12]
    bands, start = [], None
    for y in range(30, 401):
        inside = y in rows
        if inside and start is None:
            start = y
        if not inside and start is not None:
            bands.append((start, y - 1))
            start = None
    return [b for b in bands if b[1] - b[0] >= 20]

def brand_pixels(img, band):
    return sum(1 for y in range(band[0], band[1] + 1) for x in range(12, 200) if brand_text(pixel(img, x, y)))

before, after = read_ppm(sys.argv[1]), read_ppm(sys.argv[2])
b_bands, a_bands = highlight_bands(before), highlight_bands(after)
print("highlight before:", b_bands, "after:", a_bands)
assert len(b_bands) == 1 and len(a_bands) == 1, "expected one highlighted item in each picture"
home, athletes = b_bands[0], a_bands[0]
assert athletes[0] > home[1], "the highlight did not move to the item below home"
before_brand, after_brand = brand_pixels(before, athletes), brand_pixels(after, athletes)
print("brand-coloured pixels in the athletes item: before", before_brand, "after", after_brand)
assert before_brand == 0, "the athletes item was already drawn enabled and current"
assert after_brand > 30, "the athletes item is not drawn enabled and current"
print("e2e: start fresh enabled the athletes item and showed it")
PY

stop_planner
INNER
