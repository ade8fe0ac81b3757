#!/usr/bin/env bash
# Sets up the machine if needed, builds, and starts NVQ on a demo universe.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
demo=.nvq-demo
scripts/make-demo.sh
build/src/main/nvq-cli info "$demo/demo.dtb"
if [ -x build/src/main/nvq ]; then
  NVQ_HOME="$demo" exec build/src/main/nvq "$@"
fi
