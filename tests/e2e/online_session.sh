#!/usr/bin/env bash
# "Update via CIM", then "Linear", then "Update via CIM" again from the Online menu against
# nvq-gamesim over loopback telnet, on one connection: the window shows the job's progress and
# the lines received, the three session logs hold exactly the data bytes the host sent, and the
# saved universe holds what nvq-cli makes of the courses and the captured report.
source "$(dirname "$0")/tmux_driver.sh"

transcript=$E2E_WORK/host.bytes
start_gamesim --transcript "$transcript"
port=$gamesim_port
cat >"$E2E_HOME/nvq.toml" <<TOML
[lines]
com1 = "telnet://127.0.0.1:$port"
TOML

nvq_start
wait_for "Alt-X Exit"
# A universe of the host's 1000 sectors.
new_universe "online.dtb"
wait_gone "online.dtb*"
keys M-o u
wait_for "═ Online Activity ═"
wait_for "Status :  CIM successfully terminated"
# What the job learned is marked unsaved while the window is still open.
wait_for "online.dtb*"
lines=$(screen | sed -n 's/.*Lines  :  \([0-9]*\) .*/\1/p')
((lines > 10)) || fail "only ${lines:-no} lines counted"

# Ok ends the session but not the game: the second job runs on the same connection, from the
# prompt the first one left the game at, and so does a third.
keys Enter
wait_gone "Online Activity"
kill -0 "$gamesim" 2>/dev/null || fail "the game ended with the window"
keys M-o z Enter  # "Linear"
wait_for "═ Online Activity ═"
wait_for "Status :  Zero Turn Mapping finished"
keys Enter
wait_gone "Online Activity"
keys M-o u
wait_for "═ Online Activity ═"
wait_for "Status :  CIM successfully terminated"
keys Enter
wait_gone "Online Activity"

# Disconnect ends the game, so the host (--once) ends too; a second Disconnect says there is
# nothing to end.
keys M-o d
for ((i = 0; i < 100; i++)); do
  kill -0 "$gamesim" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$gamesim" 2>/dev/null && fail "the host still serves after Disconnect"
keys M-o d
wait_for "No game is connected."
keys Enter
wait_gone "No game is connected."
cat "$E2E_HOME"/NVQL000[0-2].LOG >"$E2E_WORK/sessions.log"
cmp "$transcript" "$E2E_WORK/sessions.log" || fail "the session logs differ from what the host sent"

keys F2
wait_gone "online.dtb*"
expected=$E2E_WORK/expected.dtb
"$NVQ_CLI" evaluate-log "$expected" "$E2E_HOME/NVQL0001.LOG" --strip-ansi --sectors 1000 \
  --ports 1000 >/dev/null
"$NVQ_CLI" evaluate-cim "$expected" "$E2E_HOME/spool" >/dev/null
wait_same "$("$NVQ_CLI" info "$expected")" "$NVQ_CLI" info "$E2E_HOME/online.dtb"
[[ $("$NVQ_CLI" info "$expected") != *"Known Sectors :     0 "* ]] || fail "the report taught nothing"
keys M-x
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"
echo "ok"
