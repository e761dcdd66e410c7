#!/usr/bin/env bash
# Builds the core libraries and their non-UI tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang) into ./build-asan and runs them, together
# with every fuzz target once over its committed seed corpus (a regression run,
# not a search). Non-zero on any failure. Called by ./scripts/test.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/asan-build.sh"
configure_asan
cmake --build "$asan_dir" --parallel "$(nproc)"
cd "$asan_dir"
ctest --output-on-failure --timeout 300 -j "$(nproc)"
