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

# Ctrl+F5 and the arrow keys move the window, Alt+F3 closes it.
before=$(find_text "List of sectors")
keys C-F5 Right Right Down Enter
read -r column row <<<"$before"
wait_same "$((column + 2)) $((row + 1))" find_text "List of sectors"
keys M-F3
wait_gone "List of sectors"

keys M-x
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"
echo "ok"
