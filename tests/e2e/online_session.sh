#!/usr/bin/env bash
# "Update via CIM" from the Online menu against nvq-gamesim over loopback telnet: the window
# shows the job's progress and the lines received, the session log holds exactly the data bytes
# the host sent, and the saved universe holds what nvq-cli makes of the captured report.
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
keys M-o u
wait_for "═ Online Activity ═"
wait_for "Status :  CIM successfully terminated"
lines=$(screen | sed -n 's/.*Lines  :  \([0-9]*\) .*/\1/p')
((lines > 10)) || fail "only ${lines:-no} lines counted"

# Ok ends the session: the line is closed, so the host (--once) ends too.
keys Enter
wait_gone "Online Activity"
for ((i = 0; i < 100; i++)); do
  kill -0 "$gamesim" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$gamesim" 2>/dev/null && fail "the host still serves after the session ended"
cmp "$transcript" "$E2E_HOME/NVQL0000.LOG" || fail "the session log differs from what the host sent"
((lines == $(tr -cd '\n' <"$transcript" | wc -c))) || fail "$lines lines counted"

keys F2
wait_for "═ Save Database As ═"
type "online.dtb"
keys Enter
wait_gone "Save Database As"
wait_gone "Saving database"
expected=$E2E_WORK/expected.dtb
"$NVQ_CLI" evaluate-cim "$expected" "$E2E_HOME/spool" >/dev/null
wait_same "$("$NVQ_CLI" info "$expected")" "$NVQ_CLI" info "$E2E_HOME/online.dtb"
[[ $("$NVQ_CLI" info "$expected") != *"Known Sectors :     0 "* ]] || fail "the report taught nothing"
keys M-x
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"
echo "ok"
