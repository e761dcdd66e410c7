#!/usr/bin/env bash
# Builds the Debian package build/kivora-planner_<version>_<arch>.deb (CPack).
# Install it with: sudo apt-get install ./build/kivora-planner_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/build"
rm -f kivora-planner_*.deb
cpack -G DEB
deb=$(ls kivora-planner_*.deb)
echo "package: $root/build/$deb ($(du -h "$deb" | cut -f1))"
dpkg-deb --field "$deb" Depends Recommends
