#!/usr/bin/env bash
# Configures and builds everything (Release, Ninja) into ./build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
launcher=()
# A compiler cache, where there is one: paths below the checkout count relative
# to it, so another clone of the same sources reuses the objects.
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@" >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
