#!/usr/bin/env bash
# NVQ's capture work against a reference that only reads the same bytes, in the same run:
#   nvq-cli evaluate-log              against  grep -c '^Sector  :'  (100 MB and 1 GB sessions)
#   nvq-cli evaluate-log --strip-ansi against  grep -c '^Sector  :'  (100 MB and 1 GB raw captures)
#   nvq-cli evaluate-cim              against  grep -c '%'           (many reports; one big one)
#   the proxy's relay with log and live capture against a plain relay, and a keystroke's round
#   trip through the proxy against one straight to the host (bench/online/proxy_bench)
# Each comparison runs the pair A B A B ... ROUNDS times, the files hot in the page cache, and
# prints the median of each side and the median of the ratios of the pairs; the peak memory of
# evaluate-log is printed last. The machine may be shared: the pairs keep both sides under the
# same load, but say so when quoting the figures. Not part of the test suite.
#
# Usage: bench/capture/evaluate_speed.sh [BUILD_DIR] [ROUNDS] [WORK_DIR]
#   BUILD_DIR  a Release build (default build-release)
#   WORK_DIR   where the generated captures are kept between runs (default /tmp/nvq-speed);
#              about 2.5 GB. Set SPEED_SKIP_1GB=1 to leave out the 1 GB files.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-release}
rounds=${2:-7}
work=${3:-/tmp/nvq-speed}
cli="$build/src/main/nvq-cli"
gen="$build/bench/capture/nvq-capture-gen"
proxy="$build/bench/online/proxy_bench"
for tool in "$cli" "$gen"; do
  [ -x "$tool" ] || { echo "evaluate_speed.sh: $tool is missing; build first" >&2; exit 1; }
done
mkdir -p "$work"
db=$(mktemp -u "$work/u-XXXXXX.dtb")
out=$(mktemp "$work/out-XXXXXX")
trap 'rm -f "$db" "$out"' EXIT

# generate NAME KIND ARGS...: the capture $work/NAME, made once.
generate() {
  local name=$1
  shift
  if [ ! -s "$work/$name" ]; then
    local kind=$1
    shift
    "$gen" "$kind" "$work/$name.part" "$@"
    mv -f "$work/$name.part" "$work/$name"
  fi
}
generate session-100m.log log --seed 3 --sectors 5000 --bytes 100000000
generate raw-100m.log log --seed 3 --sectors 5000 --bytes 100000000 --colour --crlf
generate reports-100m.log cim --seed 3 --sectors 5000 --bytes 100000000
generate one-report-100m.log cim --seed 3 --sectors 5000 --bytes 100000000 --one-report
if [ "${SPEED_SKIP_1GB:-0}" != 1 ]; then
  generate session-1g.log log --seed 3 --sectors 5000 --bytes 1000000000
  generate raw-1g.log log --seed 3 --sectors 5000 --bytes 1000000000 --colour --crlf
fi

now() { date +%s%N; }
# Wall time in nanoseconds of running "$@" once, its output into a file (grep stops at the
# first match when its output is /dev/null).
took() {
  rm -f "$db"
  local start
  start=$(now)
  "$@" >"$out" 2>&1
  echo $(($(now) - start))
}
# median VALUES...: the middle value (the mean of the two middle ones for an even count).
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# report NAME DIVISOR UNIT A-LABEL B-LABEL: the medians of pairs_a and pairs_b (divided by
# DIVISOR) and the median of the ratios a / b of the pairs.
report() {
  local name=$1 divisor=$2 unit=$3 a_label=$4 b_label=$5
  local -a ratios=()
  local i
  for ((i = 0; i < ${#pairs_a[@]}; i++)); do
    ratios+=("$(awk -v x="${pairs_a[i]}" -v y="${pairs_b[i]}" 'BEGIN { printf "%.4f", x / y }')")
  done
  awk -v n="$name" -v d="$divisor" -v u="$unit" -v al="$a_label" -v bl="$b_label" \
    -v a="$(median "${pairs_a[@]}")" -v b="$(median "${pairs_b[@]}")" \
    -v r="$(median "${ratios[@]}")" \
    'BEGIN { printf "%-46s %s %8.1f %s  %s %8.1f %s  ratio %.2f\n", n, al, a / d, u, bl, b / d, u, r }'
}
compare() {
  local name=$1 pattern=$2 file=$3
  shift 3
  pairs_a=()
  pairs_b=()
  cat "$work/$file" >/dev/null
  local i
  for ((i = 0; i < rounds; i++)); do
    pairs_a+=("$(took "$cli" "$@" "$db" "$work/$file")")
    pairs_b+=("$(took grep -c "$pattern" "$work/$file")")
  done
  report "$name, $(du -h "$work/$file" | cut -f1)" 1e6 ms "nvq-cli" "grep -c"
}

compare "evaluate-log, session" '^Sector  :' session-100m.log evaluate-log
[ "${SPEED_SKIP_1GB:-0}" = 1 ] || compare "evaluate-log, session" '^Sector  :' session-1g.log evaluate-log
compare "evaluate-log --strip-ansi, raw capture" '^Sector  :' raw-100m.log evaluate-log --strip-ansi
[ "${SPEED_SKIP_1GB:-0}" = 1 ] ||
  compare "evaluate-log --strip-ansi, raw capture" '^Sector  :' raw-1g.log evaluate-log --strip-ansi
compare "evaluate-cim, many reports" '%' reports-100m.log evaluate-cim
compare "evaluate-cim, one big report" '%' one-report-100m.log evaluate-cim

# The relay: each run of proxy_bench times the proxy and the plain relay (and the two
# keystroke round trips) one after the other, so each run is a pair.
# field NAME: the real time of benchmark NAME in proxy_bench's CSV output.
field() { awk -F, -v n="\"$1\"" '$1 == n { print $3 }' "$out"; }
if [ -x "$proxy" ]; then
  relay_a=() relay_b=() key_a=() key_b=()
  for ((i = 0; i < rounds; i++)); do
    "$proxy" --benchmark_min_time=0.5 --benchmark_format=csv >"$out" 2>/dev/null
    relay_a+=("$(field BM_RelayThroughProxy/real_time)")
    relay_b+=("$(field BM_PlainRelay/real_time)")
    key_a+=("$(field BM_KeystrokeThroughProxy/real_time)")
    key_b+=("$(field BM_KeystrokeToHost/real_time)")
  done
  # Throughput is the inverse of the time for the same 16 MB session: plain / proxy.
  pairs_a=("${relay_b[@]}")
  pairs_b=("${relay_a[@]}")
  report "relay of 16 MB: proxy throughput / plain" 1 ms "plain" "proxy"
  pairs_a=("${key_a[@]}")
  pairs_b=("${key_b[@]}")
  report "keystroke round trip: proxy / direct" 1 us "proxy" "direct"
else
  echo "evaluate_speed.sh: $proxy is missing; the relay is left out" >&2
fi

if [ -x /usr/bin/time ]; then
  for file in session-100m.log raw-100m.log; do
    rm -f "$db"
    /usr/bin/time -f "peak memory of evaluate-log --strip-ansi on $file: %M KB" \
      "$cli" evaluate-log --strip-ansi "$db" "$work/$file" 2>&1 >/dev/null | tail -1
  done
  if [ "${SPEED_SKIP_1GB:-0}" != 1 ]; then
    rm -f "$db"
    /usr/bin/time -f "peak memory of evaluate-log --strip-ansi on raw-1g.log: %M KB" \
      "$cli" evaluate-log --strip-ansi "$db" "$work/raw-1g.log" 2>&1 >/dev/null | tail -1
  fi
fi
