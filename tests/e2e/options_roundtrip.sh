#!/usr/bin/env bash
# Menus open by Alt+letter and F10; Setup values saved with "Save options" come back on the
# next start.
source "$(dirname "$0")/tmux_driver.sh"

nvq_start
wait_for "NVQ Version 0.93ß - Check for new versions regularly!"
wait_for "≡  File  Info  Manual  Strategy  Commercial  Online  Options"

keys M-f
wait_for "Evaluate CIM"
keys Escape
wait_gone "Evaluate CIM"
keys F10
wait_for "About"
keys Right
wait_for "Save as..."
keys Escape
keys M-o z
wait_for "Centered"
keys Escape Escape

keys M-p e
wait_for "Database auto load"
keys Space Tab
type "demo.dtb"
keys Tab
type "7"
keys Tab
type "1234"
keys Enter
wait_gone "Database auto load"

keys M-p s
wait_file_size "$E2E_HOME/nvqplans.cfg" 95
wait_gone "Saving options"
keys M-x
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"

nvq_start
wait_for "Alt-X Exit"
# demo.dtb is named for loading at start but was never saved.
wait_for "demo.dtb: No such file or directory"
keys Enter
wait_gone "demo.dtb: No such file or directory"
keys M-p e
wait_for "Database auto load"
screen | grep -qF "[X] Database auto load" || fail "auto load is not ticked"
screen | grep -qF " demo.dtb " || fail "the file name did not come back"
screen | grep -qF " 7 " || fail "the tunnel depth did not come back"
screen | grep -qF " 1234 " || fail "the least amount did not come back"
keys Escape
keys M-x
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"
echo "ok"
