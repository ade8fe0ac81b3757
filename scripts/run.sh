#!/usr/bin/env bash
# Sets up the machine if needed, builds, makes the demo universe from examples/ and starts NVQ on
# it. Arguments are passed on to nvq (for example /S250).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
demo=.nvq-demo
scripts/make-demo.sh
NVQ_HOME="$PWD/$demo" exec build/src/main/nvq "$@"
