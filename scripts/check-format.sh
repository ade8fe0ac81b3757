#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted as .clang-format says; names each
# file that is not. Mend them with clang-format -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z --cached --others --exclude-standard '*.h' '*.cpp' |
  xargs -0 -r clang-format --dry-run -Werror
echo "format check: every C++ file is formatted"
