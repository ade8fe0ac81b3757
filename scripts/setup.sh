#!/usr/bin/env bash
# Installs what a fresh Debian bookworm machine lacks to build and test NVQ, then configures and
# builds it in build/. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config
  libncurses-dev libtelnet-dev libcairo2-dev libfontconfig-dev fonts-dejavu-core
  libcli11-dev libtomlplusplus-dev
  libsqlite3-dev sqlite3  # the .nvqdb file; sqlite3 for the export bench
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  tmux locales telnet
  clang libclang-rt-14-dev clang-format  # fuzz targets (with their runtimes), format check
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DNVQ_WERROR=ON >/dev/null
cmake --build build
