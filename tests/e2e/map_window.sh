#!/usr/bin/env bash
# The map window: F5 draws the neighbourhood of the start sector in Braille cells inside
# "Regional Map", Esc gives the desktop back as it was, a click on a neighbour's number
# re-centres the map there and the next F5 opens on that centre.
source "$(dirname "$0")/tmux_driver.sh"

make_demo
db=$E2E_HOME/demo.dtb

# The sectors with known warps, each with its warp list.
declare -A warps=()
while read -r sector rest; do
  rest=${rest%[BS][BS][BS]}
  if [[ $rest == *[0-9]* ]]; then warps[$sector]=$rest; fi
done < <("$NVQ_CLI" dump sectors "$db")

# The start sector: the first above 1 with at least three warps to sectors with warps of their
# own, so that the map has neighbours that can become its centre.
start=0
for ((s = 2; s <= 1000 && start == 0; s++)); do
  [[ -n ${warps[$s]:-} ]] || continue
  centres=0
  for n in ${warps[$s]}; do
    if [[ -n ${warps[$n]:-} ]]; then centres=$((centres + 1)); fi
  done
  if ((centres >= 3)); then start=$s; fi
done
((start > 0)) || fail "the demo has no sector with three neighbours that have warps"

# The window (4,0)-(72,23) of the desktop, from the screen row below the menu bar.
window() { screen | sed -n '2,24p' | while IFS= read -r line; do echo "${line:4:68}"; done; }

# "COLUMN ROW" of each place inside the map where NUMBER stands on its own.
labels_of() {
  local number=$1 line row=0 rest column digits before
  while IFS= read -r line; do
    if ((row >= 2 && row <= 22)); then
      rest=${line:5:66}
      column=5
      while [[ $rest =~ [0-9]+ ]]; do
        digits=${BASH_REMATCH[0]}
        before=${rest%%"$digits"*}
        column=$((column + ${#before}))
        if [[ $digits == "$number" ]]; then echo "$column $row"; fi
        column=$((column + ${#digits}))
        rest=${rest:${#before}+${#digits}}
      done
    fi
    row=$((row + 1))
  done < <(screen)
}

braille_in() { grep -qP '[\x{2800}-\x{28FF}]' <<<"$1"; }

nvq_start "/S$start"
wait_for "Alt-X Exit"
wait_gone "Loading options"
# A window on the desktop for the map to cover.
keys M-i a
wait_for "═ List of known areas ═"
desktop=$(settled screen_exact)

keys F5
wait_for "═ Regional Map ═"
first=$(settled window)
braille_in "$first" || fail "no Braille cells in the map"
[[ -n $(labels_of "$start") ]] || fail "the start sector $start is not on the map"
keys Escape
wait_gone "Regional Map"
wait_same "$desktop" screen_exact

# The same map again; a click on the middle of a neighbour's number makes it the centre.
keys F5
wait_same "$first" window
target=0
for n in ${warps[$start]}; do
  [[ -n ${warps[$n]:-} ]] || continue
  at=$(labels_of "$n")
  [[ -n $at && $at != *$'\n'* ]] || continue
  target=$n
  break
done
((target > 0)) || fail "no neighbour of $start stands alone on the map"
read -r column row <<<"$at"
click $((column + ${#target} / 2)) "$row"
deadline=$((SECONDS + E2E_TIMEOUT))
while [[ $(window) == "$first" ]]; do
  ((SECONDS < deadline)) || fail "the click on $target did not re-centre the map"
  sleep 0.1
done
recentred=$(settled window)
braille_in "$recentred" || fail "no Braille cells in the re-centred map"
[[ -n $(labels_of "$target") ]] || fail "the new centre $target is not on the map"
keys Escape
wait_gone "Regional Map"
wait_same "$desktop" screen_exact

keys F5
wait_same "$recentred" window
keys Escape
wait_same "$desktop" screen_exact
keys M-x
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"

# The re-centred map is the one drawn for that sector as start sector.
nvq_start "/S$target"
wait_for "Alt-X Exit"
wait_gone "Loading options"
keys F5
wait_same "$recentred" window
keys Escape
wait_gone "Regional Map"
keys M-x
code=$(wait_exit)
[[ $code == 0 ]] || fail "exit code $code"
echo "ok"
