#!/usr/bin/env bash
# The proxy in a real terminal: nvq in one tmux pane, Debian's telnet client in another. The
# player logs in to nvq-gamesim through nvq, looks around and moves; nvq's status line follows
# the client; an Update via CIM runs on the player's connection while their keys are held, and
# two more after it; the player plays on and quits; the saved universe knows the sectors the player saw.
source "$(dirname "$0")/tmux_driver.sh"
command -v telnet >/dev/null 2>&1 || { echo "telnet is not installed: skipping"; exit 77; }

start_gamesim --login
port=$gamesim_port
cat >"$E2E_HOME/nvq.toml" <<TOML
[lines]
com1 = "telnet://127.0.0.1:$port"

[proxy]
listen = "127.0.0.1:0"
TOML

nvq_start
wait_for "Proxy: waiting on 127.0.0.1:"
proxy_port=$(screen | sed -n 's/.*Proxy: waiting on 127\.0\.0\.1:\([0-9]*\).*/\1/p')
[[ $proxy_port =~ ^[0-9]+$ ]] || fail "no proxy port on the status line"

# The player's pane; its transcript keeps what scrolled off the screen.
transcript=$E2E_WORK/client.txt
client() { _tmux capture-pane -p -t client 2>/dev/null || true; }
client_keys() {
  _tmux send-keys -t client -l "$1"
  sleep 0.15
}
client_enter() {
  _tmux send-keys -t client Enter
  sleep 0.15
}
client_wait() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while ((SECONDS < deadline)); do
    tr -d '\r' 2>/dev/null <"$transcript" | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "----- client -----" >&2
  client >&2
  fail "\"$1\" did not appear in the client"
}
_tmux new-session -d -s client -x 80 -y 25 \
  "script -qfc 'telnet 127.0.0.1 $proxy_port' '$transcript'; exec sleep 600"

client_wait "Enter your name:"
client_keys "Pilot"
client_enter
client_wait "Password:"
client_keys "secret"
client_enter
client_wait "(?=Help)? :"
wait_for "Proxy: client connected to 127.0.0.1:$port"
client_keys "d"
client_wait "Warps to Sector(s) :"
to=$(client | sed -n 's/^Warps to Sector(s) :  (*\([0-9]*\).*/\1/p' | tail -n 1)
[[ $to =~ ^[0-9]+$ ]] || fail "no warp in the sector display"
client_keys "m"
client_wait "Warp to Sector :"
client_keys "$to"
client_enter
client_wait "Sector  : $to in"

# A job on the player's connection: they watch, and what they type goes nowhere.
keys M-o u
wait_for "═ Online Activity ═"
client_wait "[NVQ] job running; keys are held"
client_keys "zzz"
wait_for "Status :  CIM successfully terminated"
keys Enter
wait_gone "Online Activity"
client_wait "[NVQ] job finished; keys are yours"
grep -qF "Invalid command" "$transcript" && fail "a key typed during the job reached the host"

# A second job and a third on the same connection, each from the computer's prompt the one
# before left the game at.
for job in second third; do
  keys M-o u
  wait_for "═ Online Activity ═"
  wait_for "Status :  CIM successfully terminated"
  keys Enter
  wait_gone "Online Activity"
done

# The player plays on: back from the computer's prompt, the sector again, then quits.
client_keys "q"
client_wait "<Computer deactivated>"
client_keys "d"
client_wait "(?=Help)? : D"
client_keys "q"
client_wait "Goodbye."
client_wait "Connection closed by the host"
wait_for "Proxy: waiting on 127.0.0.1:$proxy_port"

grep -qF "Sector  : $to in" "$E2E_HOME/NVQL0000.LOG" || fail "the proxy's session log lacks the move"
keys F2
wait_for "═ Save Database As ═"
type "proxy.dtb"
keys Enter
wait_gone "Save Database As"
wait_gone "Saving database"
# nvq's universe (5000 sectors, the default) holds what the proxy's log and the CIM report teach.
expected=$E2E_WORK/expected.dtb
"$NVQ_CLI" evaluate-log "$expected" "$E2E_HOME/NVQL0000.LOG" --strip-ansi >/dev/null
"$NVQ_CLI" evaluate-cim "$expected" "$E2E_HOME/spool" >/dev/null
wait_same "$("$NVQ_CLI" info "$expected")" "$NVQ_CLI" info "$E2E_HOME/proxy.dtb"
keys M-x
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"
echo "ok"
