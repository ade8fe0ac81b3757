#!/usr/bin/env bash
# Writes the seed corpora of fuzz/corpus/ afresh: pieces of the example captures and small
# generated files. Needs nvq-cli in build/ (scripts/setup.sh builds it). The seeds are checked
# in; run this only to change them, and keep each of them small.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=build/src/main/nvq-cli
corpus=fuzz/corpus
rm -rf "$corpus"/*/  # the seeds, not .gitattributes
mkdir -p "$corpus"/{log_evaluation,cim_evaluation,database_load,options_load,program_config,course_path,telnet_stream,session_lines}

# Lines first..last of an example.
piece() { sed -n "$2,$3p" "examples/$1"; }

log=$corpus/log_evaluation
piece demo-session.log 1 120 >"$log/session-start.log"
piece demo-session.log 1200 1320 >"$log/session-middle.log"
piece demo-session-raw.log 1 120 >"$log/raw-start.log"
piece demo-session-raw.log 1200 1320 >"$log/raw-middle.log"
cp examples/demo-frontier.log "$log/frontier.log"
piece demo-session.log 1 60 | sed 's/$/\r/' >"$log/session-crlf.log"
# A display cut off by the next one, and a course spread over two lines.
printf 'Sector  : 5 in uncharted space.\nSector  : 6 in The Reach.\nWarps to Sector(s) :  7 - (8)\n\n' \
  >"$log/cut-display.log"
printf 'The shortest path (3 hops, 6 turns) from sector 1 to sector 4 is:\n1 > 2 > \n(3) > (4)\n\n' \
  >"$log/course-two-lines.log"

cim=$corpus/cim_evaluation
piece demo-cim.log 1 60 >"$cim/sectors.log"
{ piece demo-cim.log 1 4; piece demo-cim.log 440 588; } >"$cim/ports.log"
piece demo-cim.log 1 40 | sed 's/$/\r/' >"$cim/sectors-crlf.log"
# Lines off the fast path: trailing blanks, a missing field, numbers out of range.
printf 'Computer command [TL=00:00:01]:[1] (?=Help)? : \n   1    2    3   \n   2    1 \n9999    1\n   3    x\n: \n   2 - 1170  33%% -  273  72%%    170  38%%   \n  12   9999 100%%\n: ENDINTERROG\n' \
  >"$cim/odd-lines.log"

db=$corpus/database_load
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cli" new "$tmp/empty.dtb" --sectors 1000 --ports 1000 >/dev/null
cp "$tmp/empty.dtb" "$db/empty-1000.dtb"
"$cli" evaluate-log "$tmp/known.dtb" "$log/session-start.log" --sectors 1000 --ports 1000 >/dev/null
"$cli" evaluate-cim "$tmp/known.dtb" "$cim/ports.log" >/dev/null
cp "$tmp/known.dtb" "$db/known-1000.dtb"
head -c 100 "$tmp/known.dtb" >"$db/truncated.dtb"

opt=$corpus/options_load
"$cli" options-autoload "$tmp" DEMO.DTB >/dev/null
cp "$tmp/nvqplans.cfg" "$opt/autoload.cfg"
head -c 95 /dev/zero >"$opt/zeros.cfg"
head -c 95 /dev/zero | tr '\0' '\377' >"$opt/ones.cfg"
head -c 40 "$tmp/nvqplans.cfg" >"$opt/short.cfg"

toml=$corpus/program_config
printf '[print]\ncommand = "lp"\n\n[capture]\nstrip_ansi = false\n' >"$toml/defaults.toml"
printf '[capture]\nstrip_ansi = true\n' >"$toml/strip.toml"
printf '[print]\ncommand = 42\n' >"$toml/wrong-type.toml"
printf '[print\ncommand = "lp -d office"\n' >"$toml/malformed.toml"
printf 'print.command = "a \\"b\\" c"\ncapture = { strip_ansi = true }\n' >"$toml/dotted.toml"

course=$corpus/course_path
printf '91 > (106) > (115) > (131) > (140) > (637) > (642)' >"$course/parentheses.txt"
printf '964 > 89 > 91 > 87 > \n(93) > (105) > (103)' >"$course/two-lines.txt"
printf '2 > 3 > 1 > 12 > 13 > 2' >"$course/fixture-sectors.txt"
printf '1 > 1001' >"$course/out-of-range.txt"
printf '1 > 2 >' >"$course/trailing-step.txt"

telnet=$corpus/telnet_stream
# WILL ECHO, WILL SGA, DO TERMINAL-TYPE, DO NAWS; a terminal type request amid text, a CR NUL;
# a doubled 0xFF and colour codes in the data; a subnegotiation the stream cuts off.
printf '\xff\xfb\x01\xff\xfb\x03\xff\xfd\x18\xff\xfd\x1f' >"$telnet/negotiation.bin"
printf 'Command [TL=00:00:01]:[1] (?=Help)? : \r\n\xff\xfa\x18\x01\xff\xf0Sector  : 1 in The Hub.\r\x00\r\n' \
  >"$telnet/subnegotiation.bin"
printf 'Warps to Sector(s) :  2 - 3\r\n\xff\xff data 0xFF doubled\r\n\x1b[1;32mcolour\x1b[0m\r\n' \
  >"$telnet/data.bin"
printf '\xff\xfa\x18\x01' >"$telnet/cut-subnegotiation.bin"
# A compressed stream begun although it was never agreed: "secret", deflated.
printf 'Sector\xff\xfa\x56\xff\xf0\x78\x9c\x2b\x4e\x4d\x2e\x4a\x2d\x01\x00\x08\xd1\x02\x87' \
  >"$telnet/compress2.bin"

lines=$corpus/session_lines
# What the host sends in a session, and lines off the usual path: CR LF, lone CRs, empty lines,
# a line longer than the 100 kept characters, a prompt without line feed, a run of bytes longer
# than the driver's ring.
piece demo-session-raw.log 1 40 >"$lines/session-start.log"
printf 'one\r\ntwo\rthree\n\n\r\n\rfour\r\r\nCommand [TL=00:00:01]:[1] (?=Help)? : ' >"$lines/breaks.txt"
{ head -c 150 /dev/zero | tr '\0' 'x'; printf '\r\nshort\n'; } >"$lines/long-line.txt"
{ head -c 2100 /dev/zero | tr '\0' 'y'; printf '\n'; } >"$lines/beyond-ring.txt"
