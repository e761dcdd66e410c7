#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless
# (offscreen platform; Xvfb for the end-to-end tests), then the sanitizer build
# of the core with its tests and the fuzz corpus regression (scripts/sanitize.sh).
# Non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
status=0
# Unit and UI tests set the offscreen platform themselves; the end-to-end
# tests start a real X window under Xvfb.
(cd "$root/build" && ctest --output-on-failure --timeout 300 -j "$(nproc)") || status=1
# Start-up figures for the log: the planner against an empty Material window.
# No pass/fail (a busy machine decides the figures), but a slower start shows here.
"$root/scripts/bench-start.sh" --no-build || echo "bench-start: not measured"
"$root/scripts/sanitize.sh" || status=1
exit $status
