#!/usr/bin/env bash
# One run through the menus on the demo universe: each report, list and search shows on the
# screen what nvq-cli prints for the same database.
source "$(dirname "$0")/tmux_driver.sh"

make_demo
db=$E2E_HOME/demo.dtb
info=$("$NVQ_CLI" info "$db")
sectors=$("$NVQ_CLI" dump sectors "$db")
ports=$("$NVQ_CLI" dump ports "$db")
[[ $info != *"Known Sectors :     0 "* && $info != *"Ports         :     0"* ]] ||
  fail "the demo universe is empty: $info"

nvq_start
wait_for "Alt-X Exit"
wait_gone "Loading options"

# General Info: the six figures, each in its own static text.
keys M-g
wait_for "═ General Info ═"
wait_for_lines " " <<<"$info"
keys Enter
wait_gone "General Info"

# The three dump windows, with their headings and first rows; Esc closes each.
keys M-i s
wait_for "═ List of sectors ═"
wait_row 2 "║Prt Sector Warps "
wait_row 4 "│${sectors%%$'\n'*}"
keys Escape
wait_gone "List of sectors"

keys M-i p
wait_for "═ List of known ports ═"
wait_row 3 "║Sector   Fuel Ore   Organics   Equipment "
wait_row 5 "│${ports%%$'\n'*}"
keys Escape
wait_gone "List of known ports"

keys M-i a
wait_for "═ List of known areas ═"
mapfile -t areas < <("$NVQ_CLI" dump areas "$db")
((${#areas[@]} >= 2)) || fail "the demo has no areas"
wait_row 2 "║  ${areas[0]}"
wait_row 3 "║  ${areas[1]}"
keys Escape
wait_gone "List of known areas"

# Display Sector opens on sector 1 and shows a typed sector: one with warps and a port, above 9
# so that the number takes more than one key.
sector=$(awk '$1 >= 10 && NF > 2 && $NF ~ /^[BS][BS][BS]$/ { print $1; exit }' <<<"$sectors")
[[ -n $sector ]] || fail "the demo has no sector with warps and a port"
[[ $("$NVQ_CLI" display "$db" "$sector" | grep -c .) == 3 ]] ||
  fail "sector $sector does not show three lines"
keys M-d
wait_for "═ Display sector ═"
"$NVQ_CLI" display "$db" 1 | wait_for_lines " "
type "$sector"
keys Enter
"$NVQ_CLI" display "$db" "$sector" | wait_for_lines " "
wait_gone "Sector  :    1 in "
keys Escape
wait_gone "Display sector"

# Tunnels, with the least depth set to 2 in Setup (the demo has none of three sectors).
keys M-p e
wait_for "Min. tunnel depth  :"
keys Tab Tab
type "2"
keys Enter
wait_gone "Min. tunnel depth"
mapfile -t tunnels < <("$NVQ_CLI" tunnels "$db" --min-depth 2)
((${#tunnels[@]} > 0)) || fail "the demo has no tunnels of two sectors"
keys M-s t
wait_for "═ Known Tunnels ═"
for ((i = 0; i < ${#tunnels[@]} && i < 20; i++)); do
  wait_row $((2 + i)) "║  ${tunnels[i]:0:48}"
done
keys Escape
wait_gone "Known Tunnels"

# Paired Ports, OK with the dialog's values: the list window of the first pairing.
mapfile -t pairs < <("$NVQ_CLI" pairs "$db" --pairing 0 --start 1)
((${#pairs[@]} > 0)) || fail "the demo has no paired ports"
keys F8
wait_for "═ List paired Ports ═"
wait_for "(•) Organics <-> Equipment"
keys Enter
wait_for "═ Organics <-> Equipment ═"
for ((i = 0; i < ${#pairs[@]} && i < 20; i++)); do
  wait_row $((2 + i)) "║ ${pairs[i]}"
done
keys Enter
wait_gone "Organics <-> Equipment"

# Next Port: a commodity button closes the dialog and the answer comes in three lines. The
# first "Fuel" on the screen is the button under "Buy", the second the one under "Sell".
next_port() {
  local which=$1 product=$2 at column row line answer
  keys F7
  wait_for "═ Find next port ═"
  wait_for "Start:  1 "
  at=$(find_text "Fuel ")
  read -r column row <<<"$at"
  if [[ $which == sell ]]; then
    line=$(screen | sed -n "$((row + 1))p")
    line=${line:column+4}
    at=${line%%"Fuel "*}
    column=$((column + 4 + ${#at}))
  fi
  click $((column + 1)) "$row"
  wait_gone "Find next port"
  answer=$("$NVQ_CLI" next-port "$db" --start 1 "--$which" "$product")
  [[ $(grep -c . <<<"$answer") == 3 ]] || fail "next-port printed: $answer"
  wait_for_lines <<<"$answer"
  keys Enter
  wait_gone "${answer%%$'\n'*}"
}
next_port buy fuel
next_port sell fuel

keys M-x
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"
echo "ok"
