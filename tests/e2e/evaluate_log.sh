#!/usr/bin/env bash
# "Evaluate log" and then "Evaluate CIM" from the File menu into the new universe nvq starts
# with, each saved with F2: the saved database holds what nvq-cli makes of the same files.
source "$(dirname "$0")/tmux_driver.sh"

log=$E2E_EXAMPLES/demo-session.log
cim=$E2E_EXAMPLES/demo-cim.log
saved=$E2E_HOME/evaluated.dtb
after_log=$E2E_WORK/log.dtb
after_cim=$E2E_WORK/cim.dtb

# What the saved file must show, as info and the rows of the three lists.
contents() {
  "$NVQ_CLI" info "$1"
  "$NVQ_CLI" dump sectors "$1"
  "$NVQ_CLI" dump ports "$1"
  "$NVQ_CLI" dump areas "$1"
}
same_contents() {
  local expected=$1 shown wanted
  shown=$(contents "$saved")
  wanted=$(contents "$expected")
  if [[ $shown != "$wanted" ]]; then
    diff <(echo "$wanted") <(echo "$shown") | head -n 20 >&2 || true
    fail "$saved does not hold what nvq-cli made in $expected"
  fi
}

# nvq-cli's evaluation of the log into a new universe, and of the CIM report on top of it.
"$NVQ_CLI" evaluate-log "$after_log" "$log" >/dev/null
cp "$after_log" "$after_cim"
"$NVQ_CLI" evaluate-cim "$after_cim" "$cim" >/dev/null
info_log=$("$NVQ_CLI" info "$after_log")
info_cim=$("$NVQ_CLI" info "$after_cim")
[[ $info_log != *"Known Sectors :     0 "* ]] || fail "the log shows no sectors: $info_log"
[[ $info_log != "$info_cim" ]] || fail "the CIM report adds nothing to the log"

nvq_start
wait_for "Alt-X Exit"
keys M-g
wait_for "═ General Info ═"
wait_for "Known Sectors :     0 (0.00%)"
wait_for "Mapped Sectors:     0 (0.00%)"
keys Enter
wait_gone "General Info"

keys M-f
wait_for "Evaluate log"
keys l
wait_for "═ Evaluate Log-File ═"
type "$log"
keys Enter
wait_gone "Evaluate Log-File"
wait_gone "Evaluating Log-File..."
wait_for "Learned: 150 sector displays, 25 port reports, 19 courses;"
keys Enter
wait_gone "Learned:"
wait_row 0 "untitled*"
keys F2
wait_for "═ Save Database As ═"
type "evaluated.dtb"
keys Enter
wait_file_size "$saved" "$(stat -c %s "$after_log")"
wait_gone "Save Database As"
wait_gone "Saving database"
wait_row 0 "evaluated.dtb"
[[ $(screen | head -n 1) != *"evaluated.dtb*"* ]] || fail "the saved universe is marked as changed"
[[ $("$NVQ_CLI" info "$saved") == "$info_log" ]] || fail "info after the log: $("$NVQ_CLI" info "$saved")"
same_contents "$after_log"

keys M-f
wait_for "Evaluate CIM"
keys c
wait_for "═ Evaluate CIM-File ═"
type "$cim"
keys Enter
wait_gone "Evaluate CIM-File"
wait_gone "Evaluating CIM-File..."
# F2 saves under the name given before, without asking.
keys F2
wait_file_size "$saved" "$(stat -c %s "$after_cim")"
wait_gone "Saving database"
if screen | grep -qF "Save Database As"; then fail "F2 asked for a name again"; fi
[[ $("$NVQ_CLI" info "$saved") == "$info_cim" ]] || fail "info after the CIM: $("$NVQ_CLI" info "$saved")"
same_contents "$after_cim"

# General Info in nvq agrees.
keys M-g
wait_for "═ General Info ═"
wait_for_lines " " <<<"$info_cim"
keys Enter
wait_gone "General Info"
keys M-x
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"
echo "ok"
