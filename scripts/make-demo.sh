#!/usr/bin/env bash
# Builds the demo universe .nvq-demo/demo.dtb afresh from the example captures and writes
# .nvq-demo/nvqplans.cfg so that NVQ_HOME=.nvq-demo nvq opens it at start. Needs the build in
# build/. Changes saved into the demo universe are replaced on the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=build/src/main/nvq-cli
demo=.nvq-demo
fresh="$demo/demo.dtb.new"
mkdir -p "$demo"
rm -f "$fresh"
"$cli" evaluate-log "$fresh" examples/demo-session.log examples/demo-frontier.log --sectors 1000 --ports 1000
"$cli" evaluate-cim "$fresh" examples/demo-cim.log
mv "$fresh" "$demo/demo.dtb"
"$cli" options-autoload "$demo" demo.dtb
