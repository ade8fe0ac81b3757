#!/usr/bin/env bash
# Configures and builds a variant of NVQ in its own directory, then runs its tests:
#
#   scripts/test-build.sh build-sanitize -DNVQ_SANITIZE=ON   # address and UB sanitizers
#   scripts/test-build.sh build-nosimd -DNVQ_SIMD=OFF        # without the SSE2 fast paths
#
# Warnings are errors and the benchmarks are left out. NVQ_JOBS sets the build and test jobs
# (default: the machine's processors). Every sanitizer report fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
(($# >= 1)) || { echo "usage: scripts/test-build.sh DIR [CMAKE-OPTION...]" >&2; exit 2; }
dir=$1
shift
jobs=${NVQ_JOBS:-$(nproc)}
cmake -S . -B "$dir" -G Ninja -DNVQ_WERROR=ON -DNVQ_BENCH=OFF "$@" >/dev/null
cmake --build "$dir" -j "$jobs"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
