#!/usr/bin/env bash
# F2 on a new universe asks for a name; Create New Database, then Save, writes a file of the
# new size; F3 offers the saved databases.
source "$(dirname "$0")/tmux_driver.sh"

nvq_start
wait_for "Alt-X Exit"
keys F2
wait_for "Save Database As"
type "big.dtb"
keys Enter
wait_file_size "$E2E_HOME/big.dtb" 70012
wait_gone "Save Database As"

new_universe "small.dtb"
wait_file_size "$E2E_HOME/small.dtb" 14012

keys F3
wait_for "Open Database"
wait_for "big.dtb"
wait_for "small.dtb"
keys Escape
wait_gone "Open Database"
keys M-x
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"
echo "ok"
