#!/usr/bin/env bash
# Drives nvq in a real terminal: a private tmux server per test, an 80x25 pane with
# TERM=tmux-256color and a temporary NVQ_HOME. Source it, then:
#
#   nvq_start [-size COLSxROWS] [-env NAME=VALUE]... [ARG...]   start nvq in a fresh pane
#   keys KEY...            send tmux key names (M-f, F10, Enter, Escape, Tab), one by one
#   type TEXT              type literal text
#   wait_for TEXT          wait until TEXT is on the screen (fails after $E2E_TIMEOUT seconds)
#   wait_gone TEXT         wait until TEXT has left the screen
#   wait_exit              wait until nvq has ended; prints its exit code
#   wait_file_size F N     wait until file F is N bytes long
#   wait_for_lines [END]   wait until each line read from standard input, followed by END, is
#                          on the screen
#   wait_row ROW TEXT      wait until screen row ROW (from 0) holds TEXT
#   wait_same TEXT CMD...  wait until the output of CMD is exactly TEXT
#   settled CMD...         print the output of CMD once it has stopped changing
#   screen                 print the screen
#   screen_exact           print the screen with its colours (escape sequences)
#   find_text TEXT         print "COLUMN ROW" (from 0) of the first TEXT on the screen
#   click COLUMN ROW       press and release the left mouse button on a cell (from 0)
#   make_demo              build the demo universe into $E2E_HOME/demo.dtb and have nvq load it
#   fail MESSAGE           print MESSAGE and the screen, end the test with failure
#
# Arguments: path/to/nvq [path/to/nvq-cli] (default: nvq-cli beside nvq). The NVQ_HOME
# directory ($E2E_HOME) stays the same across nvq_start calls of one test.
set -euo pipefail

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: skipping"
  exit 77
fi

NVQ_BIN=${1:?usage: $0 path/to/nvq [path/to/nvq-cli]}
NVQ_CLI=${2:-$(dirname "$NVQ_BIN")/nvq-cli}
E2E_EXAMPLES=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples" && pwd)
# Screen text is measured in characters, not bytes.
export LC_ALL=C.UTF-8
E2E_TIMEOUT=${E2E_TIMEOUT:-15}
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/nvq-e2e.XXXXXX")
E2E_HOME=$E2E_WORK/home
mkdir -p "$E2E_HOME"
E2E_SOCKET="nvq-e2e-$$-$RANDOM"
E2E_RUN=0
unset TMUX

cat >"$E2E_WORK/tmux.conf" <<'CONF'
set -g status off
set -g default-terminal tmux-256color
set -g history-limit 0
CONF

# Every start gets a server of its own, so that a new one never races an old one shutting down.
_tmux() { tmux -u -L "$E2E_SOCKET-$E2E_RUN" -f "$E2E_WORK/tmux.conf" "$@"; }

_cleanup() {
  local run
  for ((run = 1; run <= E2E_RUN; run++)); do
    tmux -L "$E2E_SOCKET-$run" kill-server >/dev/null 2>&1 || true
  done
  rm -rf "$E2E_WORK"
}
trap _cleanup EXIT

screen() { _tmux capture-pane -p -t nvq 2>/dev/null || true; }
screen_exact() { _tmux capture-pane -p -e -t nvq 2>/dev/null || true; }

fail() {
  echo "FAIL: $*" >&2
  echo "----- screen -----" >&2
  screen >&2
  echo "------------------" >&2
  exit 1
}

nvq_start() {
  local size=80x25
  local -a envs=()
  while (($#)); do
    case $1 in
      -size) size=$2; shift 2 ;;
      -env) envs+=("$2"); shift 2 ;;
      *) break ;;
    esac
  done
  _tmux kill-server >/dev/null 2>&1 || true
  E2E_RUN=$((E2E_RUN + 1))
  local code_file="$E2E_WORK/exit_code.$E2E_RUN"
  local command
  # After nvq has ended the pane stays open (sleeping) so that its last output can be read.
  command="env LC_ALL=C.UTF-8 NVQ_HOME='$E2E_HOME' ${envs[*]:-} '$NVQ_BIN'"
  for arg in "$@"; do command+=" '$arg'"; done
  command+="; echo \$? > '$code_file'; exec sleep 600"
  _tmux new-session -d -s nvq -x "${size%x*}" -y "${size#*x}" "$command"
}

keys() {
  local key
  for key in "$@"; do
    _tmux send-keys -t nvq "$key"
    # Keep keys apart: an Escape directly followed by a letter would read as Alt+letter.
    sleep 0.15
  done
}

type() {
  _tmux send-keys -t nvq -l "$1"
  sleep 0.15
}

_wait() {
  local what=$1 present=$2 deadline=$((SECONDS + E2E_TIMEOUT))
  while ((SECONDS < deadline)); do
    if screen | grep -qF -- "$what"; then
      [[ $present == yes ]] && return 0
    else
      [[ $present == no ]] && return 0
    fi
    sleep 0.1
  done
  if [[ $present == yes ]]; then fail "\"$what\" did not appear"; else fail "\"$what\" did not go"; fi
}
wait_for() { _wait "$1" yes; }
wait_gone() { _wait "$1" no; }

wait_exit() {
  local code_file="$E2E_WORK/exit_code.$E2E_RUN" deadline=$((SECONDS + E2E_TIMEOUT))
  while ((SECONDS < deadline)); do
    if [[ -s $code_file ]]; then
      cat "$code_file"
      return 0
    fi
    sleep 0.1
  done
  fail "nvq did not end"
}

wait_file_size() {
  local file=$1 size=$2 deadline=$((SECONDS + E2E_TIMEOUT))
  while ((SECONDS < deadline)); do
    if [[ -f $file && $(stat -c %s "$file") == "$size" ]]; then return 0; fi
    sleep 0.1
  done
  fail "$file is not $size bytes long: $(stat -c %s "$file" 2>/dev/null || echo missing)"
}

wait_for_lines() {
  local end=${1:-} line
  while IFS= read -r line; do
    [[ -z $line ]] || wait_for "$line$end"
  done
}

wait_row() {
  local row=$1 text=$2 deadline=$((SECONDS + E2E_TIMEOUT))
  while ((SECONDS < deadline)); do
    [[ $(screen | sed -n "$((row + 1))p") == *"$text"* ]] && return 0
    sleep 0.1
  done
  fail "\"$text\" did not appear on row $row"
}

wait_same() {
  local expected=$1 deadline=$((SECONDS + E2E_TIMEOUT))
  shift
  while ((SECONDS < deadline)); do
    [[ $("$@") == "$expected" ]] && return 0
    sleep 0.1
  done
  echo "----- expected (<) and shown (>) -----" >&2
  diff <(printf '%s\n' "$expected") <("$@") >&2 || true
  fail "$* did not show what was expected"
}

# A screen is taken only when two captures a moment apart agree, so that it is never one that
# the terminal has drawn only in part.
settled() {
  local last now deadline=$((SECONDS + E2E_TIMEOUT))
  last=$("$@")
  while ((SECONDS < deadline)); do
    sleep 0.2
    now=$("$@")
    if [[ $now == "$last" ]]; then
      printf '%s\n' "$now"
      return 0
    fi
    last=$now
  done
  fail "the output of $* did not settle"
}

find_text() {
  local text=$1 line row=0 before
  while IFS= read -r line; do
    if [[ $line == *"$text"* ]]; then
      before=${line%%"$text"*}
      echo "${#before} $row"
      return 0
    fi
    row=$((row + 1))
  done < <(screen)
  fail "\"$text\" is not on the screen"
}

# The mouse reports of the terminal type (X10 encoding: ESC [ M, button + 32, column + 33,
# row + 33), typed into the pane as they would come from the terminal.
click() {
  local column=$1 row=$2 at
  ((column < 94 && row < 94)) || fail "cannot click at $column,$row"
  printf -v at '%b%b' "\\x$(printf %x $((column + 33)))" "\\x$(printf %x $((row + 33)))"
  _tmux send-keys -t nvq -l $'\e[M '"$at"
  _tmux send-keys -t nvq -l $'\e[M#'"$at"
  sleep 0.15
}

# The demo universe as scripts/make-demo.sh builds it, in this test's own NVQ_HOME.
make_demo() {
  "$NVQ_CLI" evaluate-log "$E2E_HOME/demo.dtb" "$E2E_EXAMPLES/demo-session.log" \
    "$E2E_EXAMPLES/demo-frontier.log" --sectors 1000 --ports 1000 >/dev/null
  "$NVQ_CLI" evaluate-cim "$E2E_HOME/demo.dtb" "$E2E_EXAMPLES/demo-cim.log" >/dev/null
  "$NVQ_CLI" options-autoload "$E2E_HOME" demo.dtb >/dev/null
}

# new_universe NAME: File > New with its default sizes, saved as NAME in NVQ_HOME.
new_universe() {
  keys M-f n
  wait_for "Warning! This will clear all data in memory."
  keys M-o
  wait_gone "Create New Database"
  keys F2
  wait_for "Save Database As"
  type "$1"
  keys Enter
  wait_gone "Save Database As"
}

# evaluate_demo_log: the demo session's log evaluated into the universe in memory, which is then
# marked changed and untitled.
evaluate_demo_log() {
  keys M-f l
  wait_for "Evaluate Log-File"
  type "$E2E_EXAMPLES/demo-session.log"
  keys Enter
  wait_for "Learned: 150 sector displays"
  keys Enter
  wait_gone "Learned:"
  wait_row 0 "untitled*"
}

# start_gamesim ARGS...: nvq-gamesim on a free loopback port, ended with the test; sets
# gamesim (its process) and gamesim_port.
start_gamesim() {
  "$(dirname "$NVQ_BIN")/nvq-gamesim" --seed 5 --sectors 1000 --port 0 --once "$@" \
    >"$E2E_WORK/port" 2>"$E2E_WORK/gamesim.err" &
  gamesim=$!
  trap 'kill '"$gamesim"' 2>/dev/null || true; _cleanup' EXIT
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -s $E2E_WORK/port ]] && break
    sleep 0.1
  done
  gamesim_port=$(head -n 1 "$E2E_WORK/port")
  [[ $gamesim_port =~ ^[0-9]+$ ]] || fail "nvq-gamesim gave no port: $(cat "$E2E_WORK/gamesim.err")"
}
