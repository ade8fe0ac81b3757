#!/usr/bin/env bash
# Compares nvq-cli export with SQLite's own dump of the same .nvqdb, side by side:
#   nvq-cli export FILE (JSON)   against  sqlite3 FILE .dump
# on generated fully known universes of 5000 and 30000 sectors, and prints the ratios; each time
# is the best of several interleaved runs, the files hot in the page cache. Not part of the test
# suite.
#
# Usage: bench/universe/export_speed.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
rounds=${2:-7}
cli="$build/src/main/nvq-cli"
gen="$build/bench/universe/nvq-universe-gen"
for tool in "$cli" "$gen"; do
  [ -x "$tool" ] || { echo "export_speed.sh: $tool is missing; build first" >&2; exit 1; }
done
command -v sqlite3 >/dev/null || { echo "export_speed.sh: sqlite3 is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now() { date +%s%N; }
# Wall time in nanoseconds of one run of "$@", its output into the file $1.
timed() {
  local out=$1 start end
  shift
  start=$(now)
  "$@" >"$out"
  end=$(now)
  echo $((end - start))
}
ms() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }

for size in "5000 2000" "30000 20000"; do
  read -r sectors ports <<<"$size"
  db="$work/u$sectors.nvqdb"
  "$gen" "$db" "$sectors" "$ports" 3
  ours=999999999999
  theirs=999999999999
  csv=999999999999
  for ((r = 0; r < rounds; r++)); do
    t=$(timed "$work/export.json" "$cli" export "$db")
    ((t < ours)) && ours=$t
    t=$(timed "$work/dump.sql" sqlite3 "$db" .dump)
    ((t < theirs)) && theirs=$t
    t=$(timed "$work/export.csv" "$cli" export "$db" --format csv)
    ((t < csv)) && csv=$t
  done
  printf '%6d sectors: nvq-cli export %s ms (%s bytes), csv %s ms; sqlite3 .dump %s ms (%s bytes): %s x\n' \
    "$sectors" "$(ms "$ours")" "$(stat -c %s "$work/export.json")" "$(ms "$csv")" \
    "$(ms "$theirs")" "$(stat -c %s "$work/dump.sql")" \
    "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')"
done
