#!/usr/bin/env bash
# Builds the fuzz targets (./build-asan, see asan-build.sh) and runs each, one
# after the other, for SECONDS (default 60 when no --runs is given) and/or for
# --runs N executions, whichever ends first. The growing corpus of each target is
# kept in build-asan/fuzz-corpus/<target> (seeded from fuzz/corpus/<target>),
# crashes in build-asan/fuzz-artifacts/<target>/. Stops at the first crash,
# prints the reproducer's path and exits non-zero. Reproduce with
#   build-asan/fuzz/<target> <reproducer>
# With --minimise, a target that ran clean has its grown corpus and the committed
# one merged (libFuzzer's -merge=1: the fewest inputs that keep every feature)
# into a fresh folder, which replaces fuzz/corpus/<target>.
# With --jobs N, N jobs run side by side and share the executions out.
# Usage: scripts/fuzz.sh [SECONDS] [--runs N] [--jobs N] [--minimise] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/asan-build.sh"
seconds=""
runs=""
minimise=0
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:?--runs needs a number}; shift 2 ;;
    --runs=*) runs=${1#--runs=}; shift ;;
    --minimise) minimise=1; shift ;;
    --jobs) jobs=${2:?--jobs needs a number}; shift 2 ;;
    [0-9]*) seconds=$1; shift ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ -z "$seconds" ] && [ -z "$runs" ]; then
  seconds=60
fi
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_csv_import fuzz_session_load fuzz_session_round_trip fuzz_csv_save_load fuzz_suggest_pools)
fi
limits=()
[ -n "$seconds" ] && limits+=(-max_total_time="$seconds")
# With several jobs the executions are shared out: each job runs its part.
[ -n "$runs" ] && limits+=(-runs="$(( (runs + jobs - 1) / jobs ))")
[ "$jobs" -gt 1 ] && limits+=(-jobs="$jobs" -workers="$jobs")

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
  echo "== $t: ${seconds:+$seconds s}${seconds:+${runs:+, }}${runs:+$runs runs}"
  start=$(date +%s)
  jobdir="$asan_dir/fuzz-logs/$t.jobs"
  rm -rf "$jobdir"
  mkdir -p "$jobdir"
  set +e
  # Jobs write their logs (fuzz-N.log) into the folder they start in.
  (cd "$jobdir" && "$asan_dir/fuzz/$t" "${limits[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -dict="$(dict_of "$t")" -artifact_prefix="$artifacts/" \
    "$corpus" "$root/fuzz/corpus/$t") >"$log" 2>&1
  rc=$?
  set -e
  # The jobs' logs follow in the main one as each job ends; a job's crash
  # need not end the others.
  if [ "$jobs" -gt 1 ] && grep -q "Test unit written to" "$log"; then
    rc=1
  fi
  elapsed=$(( $(date +%s) - start ))
  if [ $rc -ne 0 ]; then
    tail -n 60 "$log"
    reproducer=$(grep -o "Test unit written to .*" "$log" | tail -n 1 | sed 's/Test unit written to //')
    echo "$t FAILED (exit $rc); reproducer: ${reproducer:-none written}; log: $log" >&2
    exit 1
  fi
  executed=$(grep -o "stat::number_of_executed_units: *[0-9]*" "$log" | grep -o "[0-9]*$" | awk '{s+=$1} END {if (NR) print s}' || true)
  cov=$(grep -o "cov: [0-9]* ft: [0-9]*" "$log" | tail -n 1 || true)
  files=$(find "$corpus" -type f | wc -l)
  echo "$t: ${executed:-?} executions in ${elapsed} s, $cov, corpus $files files"

  if [ $minimise -eq 1 ]; then
    merged="$asan_dir/fuzz-merged/$t"
    rm -rf "$merged"
    mkdir -p "$merged"
    "$asan_dir/fuzz/$t" -merge=1 -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      "$merged" "$root/fuzz/corpus/$t" "$corpus" >"$asan_dir/fuzz-logs/$t.merge.log" 2>&1
    rm -rf "$root/fuzz/corpus/$t"
    cp -r "$merged" "$root/fuzz/corpus/$t"
    echo "$t: minimised corpus $(find "$root/fuzz/corpus/$t" -type f | wc -l) files" \
      "($(du -sk "$root/fuzz/corpus/$t" | cut -f1) KiB) in fuzz/corpus/$t"
  fi
done
