#!/usr/bin/env bash
# SIGHUP ends nvq without a question, even with one of its own open: the unsaved changes go into
# recovered.nvqdb in the program's directory, the terminal is restored and says where, exit 129.
source "$(dirname "$0")/tmux_driver.sh"

nvq_start
wait_for "Alt-X Exit"
evaluate_demo_log
keys F3
wait_for "Save changes to untitled?"

shell=$(_tmux display-message -p -t nvq '#{pane_pid}')
nvq=$(pgrep -P "$shell" | head -1)
[[ -n $nvq ]] || fail "nvq's process was not found"
kill -HUP "$nvq"
code=$(wait_exit)
[[ $code == 129 ]] || fail "exit code $code"
wait_for "nvq: ended by SIGHUP; the unsaved changes are in"
[[ -f $E2E_HOME/recovered.nvqdb ]] || fail "recovered.nvqdb was not written"
expected=$(mktemp -u "$E2E_WORK/expected.XXXXXX").dtb
"$NVQ_CLI" evaluate-log "$expected" "$E2E_EXAMPLES/demo-session.log" >/dev/null
[[ $("$NVQ_CLI" info "$E2E_HOME/recovered.nvqdb") == $("$NVQ_CLI" info "$expected") ]] ||
  fail "recovered.nvqdb does not hold the evaluated universe"
echo "ok"
