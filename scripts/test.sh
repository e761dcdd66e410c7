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
# Start-up figures for the log: the planner against an empty Material window.
# No pass/fail (a busy machine decides the figures), but a slower start shows here.
"$root/scripts/bench-start.sh" --no-build || echo "bench-start: not measured"
