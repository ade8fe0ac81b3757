#!/usr/bin/env bash
# "~C~omplete" from the Zero-turn mapping submenu against nvq-gamesim behind a round trip: the
# window shows the job's progress, Pause and Start hold it and let it go on, Cancel keeps its
# plan beside the saved database, and a second run goes on from there. (The job's end is shown
# by the nvq-cli tests: the window runs it too slowly for a terminal test.)
source "$(dirname "$0")/tmux_driver.sh"

start_gamesim --latency-ms 20
port=$gamesim_port
cat >"$E2E_HOME/nvq.toml" <<TOML
[lines]
com1 = "telnet://127.0.0.1:$port"
[online]
pipeline = 16
TOML

nvq_start
wait_for "Alt-X Exit"
# A universe of the host's 1000 sectors, saved, so that the plan has a place beside it.
new_universe "map.dtb"
wait_file_size "$E2E_HOME/map.dtb" 14012

keys M-o z c
wait_for "═ Online Activity ═"
wait_for "Status :  Complete: "
keys p
wait_for "Status :  P A U S E D"
keys s
wait_for "Status :  Complete: "
keys Escape
wait_gone "Online Activity"
[[ -s $E2E_HOME/map.dtb.map-state ]] || fail "no plan kept beside the database"
head -n 1 "$E2E_HOME/map.dtb.map-state" | grep -qx "nvq complete mapping 1" ||
  fail "the plan file has another header"

saved=$(sed -n 's/^courses \([0-9]*\)$/\1/p' "$E2E_HOME/map.dtb.map-state")
((saved > 0)) || fail "the plan kept no courses"

# The second run goes on from the plan: its count starts where the first one's left off.
keys M-o z c
wait_for "═ Online Activity ═"
wait_for "Status :  Complete: "
shown=$(screen | sed -n 's/.*Status :  Complete: \([0-9]*\) courses.*/\1/p')
((shown >= saved)) || fail "the second run began at ${shown:-no} courses, the plan held $saved"
keys Escape
wait_gone "Online Activity"
keys F2
wait_gone "Saving database"
keys M-x
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"
info=$("$NVQ_CLI" info "$E2E_HOME/map.dtb")
[[ $info != *"Mapped Sectors:     0 "* ]] || fail "the saved universe knows no warps: $info"
echo "ok"
