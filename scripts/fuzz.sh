#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs each for SECONDS
# (default 60), starting from its checked-in seed corpus. Exits non-zero when any target finds
# an input that crashes it, trips a sanitizer or breaks one of its properties.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     TARGET: a name in fuzz/corpus/, e.g. cim_evaluation
#
# A run goes on after a finding, so that one run reports all it finds. What a run leaves is in
# build-fuzz/fuzz-run/TARGET/: log, corpus/ (the inputs it added; the seeds stay as they are)
# and findings/. Replay a finding with build-fuzz/fuzz/TARGET_fuzzer FILE.
#
# Environment: NVQ_FUZZ_PARALLEL targets at a time (default 4, each under nice);
# NVQ_JOBS build jobs (default: the machine's processors); NVQ_UBSAN_SUPPRESSIONS a UBSan
# suppressions file, to fuzz on past a report that is known and not yet mended.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
[[ $seconds =~ ^[0-9]+$ ]] || { echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2; exit 2; }
targets=("$@")
if ((${#targets[@]} == 0)); then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
parallel=${NVQ_FUZZ_PARALLEL:-4}
jobs=${NVQ_JOBS:-$(nproc)}

# clang with its fuzzer and sanitizer runtimes; the setup script installs them when missing.
probe='extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
if ! echo "$probe" | clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o /dev/null 2>/dev/null
then
  scripts/setup.sh
fi

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DNVQ_WERROR=ON -DNVQ_FUZZ=ON \
  -DNVQ_TESTS=OFF -DNVQ_BENCH=OFF >/dev/null
cmake --build "$build" --target nvq_fuzzers -j "$jobs"

ubsan=halt_on_error=1:print_stacktrace=1
if [ -n "${NVQ_UBSAN_SUPPRESSIONS:-}" ]; then
  [ -r "$NVQ_UBSAN_SUPPRESSIONS" ] || { echo "cannot read $NVQ_UBSAN_SUPPRESSIONS" >&2; exit 2; }
  ubsan+=":suppressions=$(realpath "$NVQ_UBSAN_SUPPRESSIONS")"
fi

run_target() {
  local target=$1 dir=$build/fuzz-run/$1
  rm -rf "$dir/findings"
  mkdir -p "$dir/corpus" "$dir/findings"
  # -fork=1 runs the fuzzing in a child that is started again after a finding.
  UBSAN_OPTIONS=$ubsan ASAN_OPTIONS=detect_leaks=1 nice -n 10 \
    "$build/fuzz/${target}_fuzzer" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=70000 \
    -artifact_prefix="$dir/findings/" -print_final_stats=1 \
    "$dir/corpus" "fuzz/corpus/$target" >"$dir/log" 2>&1
}

pids=()
for target in "${targets[@]}"; do
  [ -x "$build/fuzz/${target}_fuzzer" ] || { echo "no fuzz target $target" >&2; exit 2; }
  while (($(jobs -rp | wc -l) >= parallel)); do sleep 1; done
  echo "fuzzing $target for ${seconds} s"
  run_target "$target" &
  pids+=($!)
done
status=()
for pid in "${pids[@]}"; do
  if wait "$pid"; then status+=(0); else status+=($?); fi
done

failed=0
printf '%-16s %12s %9s  %s\n' target executions findings result
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  dir=$build/fuzz-run/$target
  executions=$(grep -oE '^#[0-9]+' "$dir/log" | tail -1 | tr -d '#')
  findings=$(find "$dir/findings" -type f | wc -l)
  result=ok
  if ((findings > 0)); then
    result="FINDINGS in $dir/findings"
    failed=1
  elif ((status[i] != 0)); then
    result="FAILED (exit ${status[i]}), see $dir/log"
    failed=1
  fi
  printf '%-16s %12s %9s  %s\n' "$target" "${executions:-0}" "$findings" "$result"
done
exit "$failed"
