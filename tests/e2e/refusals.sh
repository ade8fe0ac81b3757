#!/usr/bin/env bash
# The start-up refusals: one line on standard output and exit code 0.
source "$(dirname "$0")/tmux_driver.sh"

expect_refusal() {
  local line=$1
  shift
  nvq_start "$@"
  code=$(wait_exit)
  [[ $code == 0 ]] || fail "exit code $code for \"$line\""
  [[ $(screen | grep -cv '^$') == 1 ]] || fail "more than the one line \"$line\""
  screen | grep -qxF "$line" || fail "\"$line\" was not written"
}

expect_refusal "Not enough EMS available!" -env NVQ_EMS_PAGES=4
expect_refusal "EMS is not installed!" -env NVQ_EMS_PAGES=none
expect_refusal "Works in EGA and VGA 80x25 modes only." -size 79x25

# Five pages are enough.
nvq_start -env NVQ_EMS_PAGES=5
wait_for "Alt-X Exit"
keys M-x
[[ $(wait_exit) == 0 ]] || fail "exit code with five pages"

# Without a terminal.
out=$(NVQ_HOME="$E2E_HOME" "$NVQ_BIN" </dev/null 2>&1)
code=$?
[[ $code == 0 ]] || fail "exit code $code without a terminal"
[[ $out == "EGA/VGA only!" ]] || fail "without a terminal: \"$out\""
echo "ok"
