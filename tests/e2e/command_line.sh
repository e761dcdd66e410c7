#!/usr/bin/env bash
# The planner's command line where no window may open: no display is reachable
# (DISPLAY unset, the X11 platform forced), so a case that tried to open the
# window would end with Qt's fatal error instead of the expected answer.
# Usage: command_line.sh PROGRAM VERSION
set -uo pipefail
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
echo '{"version": 1, "athletes": []}' >"$work/plan.json"
failures=0
cases=0

# expect NAME EXIT STDOUT_PATTERN STDERR_PATTERN ARG... (patterns: grep -E; "" = must be empty)
expect() {
  local name=$1 code=$2 out=$3 err=$4
  shift 4
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin" "$@" >"$work/out" 2>"$work/err")
  local got=$?
  cases=$((cases + 1))
  local ok=1
  [ "$got" = "$code" ] || ok=0
  if [ -z "$out" ]; then [ ! -s "$work/out" ] || ok=0; else grep -Eq -- "$out" "$work/out" || ok=0; fi
  if [ -z "$err" ]; then [ ! -s "$work/err" ] || ok=0; else grep -Eq -- "$err" "$work/err" || ok=0; fi
  if [ $ok = 1 ]; then
    echo "ok   $name"
  else
    failures=$((failures + 1))
    echo "FAIL $name: exit $got (expected $code)"
    echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"
  fi
}

v=${version//./\\.}
expect "--version"                 0  "^Kivora Planner $v\$"        ""  --version
expect "-v"                        0  "^Kivora Planner $v\$"        ""  -v
expect "--help"                    0  "^Usage: kivora-planner"      ""  --help
expect "--help beside a file"      0  "^Usage: kivora-planner"      ""  --help plan.json
expect "unknown option"            64 ""  "Unknown option 'frobnicate'"  --frobnicate
expect "unknown option: usage"     64 ""  "^Usage: kivora-planner"  --frobnicate
expect "two files"                 64 ""  "one file at a time"        a.json b.json
expect "empty file name"           64 ""  "file name is empty"        ""
expect "missing file"              66 ""  "cannot open missing\.json: No such file"  missing.json
expect "missing file by address"   66 ""  "cannot open file:///nowhere/plan\.json"   file:///nowhere/plan.json
expect "a folder"                  66 ""  "folder is a folder"        folder
expect "a remote address"          66 ""  "is not a local file"       https://example.org/plan.json
# A file that opens goes on to the window, which cannot open here: Qt's fatal
# error comes after its cause, which the message filter held back until then.
expect "no display: the cause"     134 "" "could not connect to display" plan.json

echo "$((cases - failures)) passed, $failures failed"
[ $failures = 0 ]
