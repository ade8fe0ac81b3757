#!/usr/bin/env bash
# Nothing is lost without asking: "Save as..." onto another existing file answered No leaves it
# as it was; Alt-X after an evaluation asks, Cancel keeps nvq running, Yes saves and ends it.
source "$(dirname "$0")/tmux_driver.sh"

printf 'precious' >"$E2E_HOME/other.dtb"

nvq_start
wait_for "Alt-X Exit"
wait_row 0 "untitled"

# Save as onto other.dtb, answered No.
keys M-f Down Down Down Enter
wait_for "Save Database As"
type "other.dtb"
keys Enter
wait_for "other.dtb already exists. Replace it?"
keys n
wait_gone "already exists"
[[ $(cat "$E2E_HOME/other.dtb") == precious ]] || fail "other.dtb was replaced"
wait_row 0 "untitled"

# An evaluation changes the universe: the menu bar marks it.
evaluate_demo_log

# Alt-X asks; Cancel (Esc) keeps running.
keys M-x
wait_for "Save changes to untitled?"
keys Escape
wait_gone "Save changes to untitled?"
wait_for "Alt-X Exit"
[[ ! -s $E2E_WORK/exit_code.$E2E_RUN ]] || fail "nvq ended although the question was cancelled"

# Alt-X, Yes: a universe never saved asks for a name, is saved, and nvq ends.
keys M-x
wait_for "Save changes to untitled?"
keys y
wait_for "Save Database As"
type "kept.dtb"
keys Enter
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"
[[ -f $E2E_HOME/kept.dtb ]] || fail "kept.dtb was not saved"
expected=$(mktemp -u "$E2E_WORK/expected.XXXXXX").dtb
"$NVQ_CLI" evaluate-log "$expected" "$E2E_EXAMPLES/demo-session.log" >/dev/null
[[ $("$NVQ_CLI" info "$E2E_HOME/kept.dtb") == $("$NVQ_CLI" info "$expected") ]] ||
  fail "kept.dtb does not hold the evaluated universe"
[[ $(cat "$E2E_HOME/other.dtb") == precious ]] || fail "other.dtb changed"
echo "ok"
