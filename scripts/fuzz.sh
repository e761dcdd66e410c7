#!/usr/bin/env bash
# Builds the fuzz targets (./build-asan, see asan-build.sh) and runs each for
# SECONDS (default 60), one after the other. The growing corpus of each target is
# kept in build-asan/fuzz-corpus/<target> (seeded from fuzz/corpus/<target>),
# crashes in build-asan/fuzz-artifacts/<target>/. Stops at the first crash,
# prints the reproducer's path and exits non-zero. Reproduce with
#   build-asan/fuzz/<target> <reproducer>
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/asan-build.sh"
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_csv_import fuzz_session_load fuzz_session_round_trip fuzz_csv_save_load)
fi

configure_asan
cmake --build "$asan_dir" --parallel "$(nproc)" --target "${targets[@]}"

dict_of() {
  case "$1" in
    fuzz_csv_*) echo "$root/fuzz/dict/csv.dict" ;;
    *) echo "$root/fuzz/dict/json.dict" ;;
  esac
}

for t in "${targets[@]}"; do
  corpus="$asan_dir/fuzz-corpus/$t"
  artifacts="$asan_dir/fuzz-artifacts/$t"
  log="$asan_dir/fuzz-logs/$t.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  echo "== $t: ${seconds} s"
  set +e
  "$asan_dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -dict="$(dict_of "$t")" -artifact_prefix="$artifacts/" \
    "$corpus" "$root/fuzz/corpus/$t" >"$log" 2>&1
  rc=$?
  set -e
  if [ $rc -ne 0 ]; then
    tail -n 60 "$log"
    reproducer=$(grep -o "Test unit written to .*" "$log" | tail -n 1 | sed 's/Test unit written to //')
    echo "$t FAILED (exit $rc); reproducer: ${reproducer:-none written}; log: $log" >&2
    exit 1
  fi
  runs=$(grep -o "stat::number_of_executed_units: *[0-9]*" "$log" | grep -o "[0-9]*$" || true)
  cov=$(grep -o "cov: [0-9]* ft: [0-9]*" "$log" | tail -n 1 || true)
  files=$(find "$corpus" -type f | wc -l)
  echo "$t: ${runs:-?} executions, $cov, corpus $files files"
done
