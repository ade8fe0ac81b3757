#!/usr/bin/env bash
# Sets up the machine if needed, builds, and starts NVQ on a demo universe.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
demo=.nvq-demo
mkdir -p "$demo"
[ -f "$demo/demo.dtb" ] || build/src/main/nvq-cli new "$demo/demo.dtb"
build/src/main/nvq-cli info "$demo/demo.dtb"
NVQ_HOME="$PWD/$demo" exec build/src/main/nvq
