#!/usr/bin/env bash
# Compares the evaluation of large captures with grep over the same files, side by side:
#   nvq-cli evaluate-log   against  grep -c '^Sector  :'   on a generated 100 MB session capture
#   nvq-cli evaluate-cim   against  grep -c '%'            on a generated 100 MB capture of CIM reports
# and prints the ratios; each time is the best of several interleaved runs, the files hot in the
# page cache. Not part of the test suite.
#
# Usage: bench/capture/evaluate_speed.sh [BUILD_DIR] [MEGABYTES] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
megabytes=${2:-100}
rounds=${3:-9}
cli="$build/src/main/nvq-cli"
gen="$build/bench/capture/nvq-capture-gen"
for tool in "$cli" "$gen"; do
  [ -x "$tool" ] || { echo "evaluate_speed.sh: $tool is missing; build first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bytes=$((megabytes * 1000000))
"$gen" log "$work/session.log" --seed 3 --sectors 5000 --bytes "$bytes"
"$gen" log "$work/raw.log" --seed 3 --sectors 5000 --bytes "$bytes" --colour --crlf
"$gen" cim "$work/reports.log" --seed 3 --sectors 5000 --bytes "$bytes"
"$gen" cim "$work/one-report.log" --seed 3 --sectors 5000 --bytes "$bytes" --one-report
cat "$work"/*.log >/dev/null

now() { date +%s%N; }
# Best wall time in nanoseconds of running "$@" rounds times, output into a file (grep stops at
# the first match when its output is /dev/null).
best() {
  local least=0 start took
  for ((i = 0; i < rounds; i++)); do
    rm -f "$work/u.dtb"
    start=$(now)
    "$@" >"$work/out" 2>&1
    took=$(($(now) - start))
    if ((least == 0 || took < least)); then least=$took; fi
  done
  echo "$least"
}
compare() {
  local name=$1 pattern=$2 file=$3
  shift 3
  local ours theirs
  ours=$(best "$cli" "$@" "$work/u.dtb" "$file")
  theirs=$(best grep -c "$pattern" "$file")
  awk -v n="$name" -v o="$ours" -v t="$theirs" -v s="$(stat -c %s "$file")" -v p="$pattern" \
    'BEGIN { printf "%-38s %6.1f MB  nvq-cli %6.1f ms  grep -c %-13s %6.1f ms  ratio %.2f\n",
             n, s / 1e6, o / 1e6, "\x27" p "\x27", t / 1e6, o / t }'
}

compare "evaluate-log, session capture" '^Sector  :' "$work/session.log" evaluate-log
compare "evaluate-log --strip-ansi, raw capture" '^Sector  :' "$work/raw.log" evaluate-log --strip-ansi
compare "evaluate-cim, capture of CIM reports" '%' "$work/reports.log" evaluate-cim
compare "evaluate-cim, one report of repeated lists" '%' "$work/one-report.log" evaluate-cim
if [ -x /usr/bin/time ]; then
  rm -f "$work/u.dtb"
  /usr/bin/time -f "peak memory of evaluate-log on the session capture: %M KB" \
    "$cli" evaluate-log "$work/u.dtb" "$work/session.log"
fi
