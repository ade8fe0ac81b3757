#!/usr/bin/env bash
# The start-up refusals: one line on standard output, one on standard error that says what was
# found, and exit code 1; --help and --version print and exit before any check.
source "$(dirname "$0")/tmux_driver.sh"

expect_refusal() {
  local line=$1 found=$2
  shift 2
  nvq_start "$@"
  code=$(wait_exit)
  [[ $code == 1 ]] || fail "exit code $code for \"$line\""
  [[ $(screen | grep -cv '^$') == 2 ]] || fail "more than the two lines \"$line\", \"$found\""
  screen | grep -qxF "$line" || fail "\"$line\" was not written"
  screen | grep -qxF "$found" || fail "\"$found\" was not written"
}

expect_refusal "Not enough EMS available!" "nvq: NVQ_EMS_PAGES gives 4 pages; NVQ needs at least 5." \
  -env NVQ_EMS_PAGES=4
expect_refusal "EMS is not installed!" "nvq: NVQ_EMS_PAGES is none: no memory for the sectors" \
  -env NVQ_EMS_PAGES=none
expect_refusal "Works in EGA and VGA 80x25 modes only." \
  "nvq: this terminal is 80x24; NVQ needs at least 80x25." -size 80x24

# Five pages are enough.
nvq_start -env NVQ_EMS_PAGES=5
wait_for "Alt-X Exit"
keys M-x
[[ $(wait_exit) == 0 ]] || fail "exit code with five pages"

# Without a terminal: the line on standard output, the reason on standard error.
code=0
out=$(NVQ_HOME="$E2E_HOME" "$NVQ_BIN" </dev/null 2>/dev/null) || code=$?
[[ $code == 1 ]] || fail "exit code $code without a terminal"
[[ $out == "EGA/VGA only!" ]] || fail "without a terminal: \"$out\""
err=$(NVQ_HOME="$E2E_HOME" "$NVQ_BIN" </dev/null 2>&1 >/dev/null) || true
[[ $err == "nvq: standard input and output must be a terminal." ]] || fail "standard error: \"$err\""

# --help and --version need no terminal.
help=$(NVQ_HOME="$E2E_HOME" "$NVQ_BIN" --help </dev/null)
[[ $help == *"Databases and options live in $E2E_HOME/"* ]] || fail "--help: $help"
[[ $(NVQ_HOME="$E2E_HOME" "$NVQ_BIN" --version </dev/null) == "nvq 0.93" ]] || fail "--version"
echo "ok"
