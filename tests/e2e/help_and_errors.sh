#!/usr/bin/env bash
# Opening a missing file says why; F1 in the sector list explains its columns and keys, and the
# sector list goes to a typed sector.
source "$(dirname "$0")/tmux_driver.sh"

nvq_start
wait_for "Alt-X Exit"

keys F3
wait_for "Open Database"
type "nosuch.dtb"
keys Enter
wait_for "nosuch.dtb: No such file or directory"
keys Enter
wait_gone "No such file or directory"
wait_row 0 "untitled"

keys M-i s
wait_for "List of sectors"
keys F1
wait_for "═ Help ═"
wait_for "Grey rows: unexplored sectors"
wait_for "digits, Enter  go to that sector"
keys Escape
wait_gone "═ Help ═"
wait_for "List of sectors"

type "250"
wait_for "Go to sector 250"
keys Enter
wait_gone "Go to sector"
wait_for "  250"
keys End
wait_for " 5000"
keys Home
wait_for "    1 "

keys M-x
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"
echo "ok"
