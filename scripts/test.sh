#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless
# (offscreen platform; Xvfb for the end-to-end tests). Non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/build"
# Unit and UI tests set the offscreen platform themselves; the end-to-end
# tests start a real X window under Xvfb.
ctest --output-on-failure --timeout 300 -j "$(nproc)"
