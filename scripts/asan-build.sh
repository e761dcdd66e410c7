# Sourced by sanitize.sh and fuzz.sh: configures ./build-asan, the build of the
# core libraries, their non-UI tests and the fuzz targets with clang, coverage
# instrumentation, AddressSanitizer and UndefinedBehaviorSanitizer.
asan_dir="$root/build-asan"

configure_asan() {
  local cxx
  cxx=$(command -v clang++-14 || command -v clang++ || true)
  if [ -z "$cxx" ]; then
    echo "clang++ not found (./scripts/install-deps.sh installs it)" >&2
    return 1
  fi
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  fi
  cmake -S "$root" -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DCMAKE_CXX_COMPILER="$cxx" -DKIVORA_BUILD_FUZZERS=ON -DKIVORA_BUILD_UI=OFF \
    -DKIVORA_BUILD_BENCHMARKS=OFF -DKIVORA_BUILD_TESTS=ON >/dev/null
}

# Every report is fatal, with a stack trace that names files and lines.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
