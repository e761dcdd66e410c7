#!/usr/bin/env bash
# Every QML module the program's QML files import must come with the Debian
# package: the module's package (the one that owns its qmldir) is among the
# QML packages the .deb depends on. A new import without its package fails here.
# Usage: package_qml_dependencies.sh PACKAGE_LIST_FILE QT_QML_DIR QML_FILE...
set -euo pipefail
list=$1
qml=$2
shift 2
declared=$(cat "$list")
modules=$(sed -nE 's/^import ([A-Za-z][A-Za-z0-9_.]*).*/\1/p' "$@" | sort -u)
[ -n "$modules" ] || { echo "no QML imports in the $# files"; exit 1; }
status=0
for module in $modules; do
  [ "$module" = Kivora ] && continue # the program's own module, compiled in
  qmldir=$qml/${module//.//}/qmldir
  if [ ! -f "$qmldir" ]; then
    echo "FAIL $module: no $qmldir"
    status=1
    continue
  fi
  package=$(dpkg -S "$qmldir" | sed -E 's/:.*//; s/,.*//' | head -1)
  if printf '%s\n' $declared | grep -qx "$package"; then
    echo "ok   $module: $package"
  else
    echo "FAIL $module: its package $package is not among the package's dependencies ($declared)"
    status=1
  fi
done
exit $status
