#!/usr/bin/env bash
# The whole test suite — UI tests and end-to-end tests included — built with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang, -DKIVORA_SANITIZE=ON,
# into ./build-leak) and run with LeakSanitizer on. What Qt, fontconfig, Mesa and
# the accessibility and D-Bus libraries keep until the process ends by design is
# suppressed by scripts/lsan.supp (each entry says why); any other leak, memory
# error or undefined behaviour fails its test. Too slow for CI on two cores (a
# full instrumented build of the program and its UI tests): run it by hand.
# Usage: scripts/leak-check.sh [JOBS] [CTEST ARGS...]   (JOBS default 2)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-leak"
jobs=${1:-2}
shift || true
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "clang++ not found (./scripts/install-deps.sh installs it)" >&2
  exit 1
fi
cc=$(command -v clang-14 || command -v clang || true)
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_CXX_COMPILER="$cxx" ${cc:+-DCMAKE_C_COMPILER="$cc"} -DKIVORA_SANITIZE=ON \
  -DKIVORA_BUILD_BENCHMARKS=OFF -DKIVORA_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --parallel "$jobs"

# Every report is fatal and names files and lines; leaks are looked for at exit.
# Qt's libraries are built without frame pointers: the fast unwinder stops at
# their first frame, and the suppressions that name a Qt function would not
# match. The full unwinder makes the run about twice as slow.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=1:report_objects=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Mesa's software OpenGL without its LLVM compiler: llvmpipe registers the
# unwind tables of the code it compiles while holding the unwinder's lock and
# allocates under it, and the full unwinder on that allocation waits for the
# same lock for ever. softpipe draws the same, slower, without compiling.
export GALLIUM_DRIVER=softpipe
# The end-to-end clients wait this many times longer for the slowed program.
export KIVORA_TEST_TIME_SCALE=4
# Qt's plugins and Mesa are not instrumented; their allocations go through ASan's
# allocator all the same, so their leaks show and are suppressed by name.
cd "$build"
ctest --output-on-failure --timeout 900 -j 1 "$@"
