#!/usr/bin/env bash
# Sets up the machine if needed, builds, and runs every test: the usual build's, the sanitizer
# build's, those of a build without the SSE2 fast paths, a short run of every fuzz target on its
# seed corpus, and the format check. Every part runs even when one before it failed; the summary
# at the end names each part's result, and the exit code is non-zero when any failed.
# NVQ_JOBS sets the build and test jobs (default: the machine's processors); NVQ_FUZZ_SECONDS the
# time of each fuzz target (default 10).
set -uo pipefail
cd "$(dirname "$0")/.."
export NVQ_JOBS=${NVQ_JOBS:-$(nproc)}
logs=build/test-logs
summary=()
failed=0

# part NAME COMMAND...: runs the command with its output shown and kept in $logs/NAME.log.
part() {
  local name=$1
  shift
  echo "=== $name: $*"
  local start=$SECONDS
  "$@" 2>&1 | tee "$logs/$name.log"
  local status=${PIPESTATUS[0]}
  local result="passed"
  if ((status != 0)); then
    result="FAILED (exit $status)"
    failed=1
  fi
  summary+=("$(printf '%-10s %-22s %4d s' "$name" "$result" $((SECONDS - start)))")
  # ctest's own summary lines, for the end.
  while IFS= read -r line; do summary+=("           $line"); done \
    < <(grep -E '^[0-9]+% tests passed|^The following tests FAILED' "$logs/$name.log" || true)
}

scripts/setup.sh || exit 1
mkdir -p "$logs"
part tests ctest --test-dir build --output-on-failure -j "$NVQ_JOBS"
part sanitize scripts/test-build.sh build-sanitize -DNVQ_SANITIZE=ON
part no-simd scripts/test-build.sh build-nosimd -DNVQ_SIMD=OFF
part fuzz scripts/fuzz.sh "${NVQ_FUZZ_SECONDS:-10}"
part format scripts/check-format.sh

echo "=== summary"
printf '%s\n' "${summary[@]}"
# One closing line over every ctest run: "N passed, N failed".
passed=0
failures=0
for name in tests sanitize no-simd; do
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$logs/$name.log" | tail -n 1)
  if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    failures=$((failures + BASH_REMATCH[1]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  else
    failures=$((failures + 1))  # a part that ran no test counts as failed
  fi
done
echo "tests: $passed passed, $failures failed"
exit "$failed"
