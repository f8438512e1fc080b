#!/usr/bin/env bash
# Set up a fresh Debian 12 machine, build the release preset and start the program.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/trajek "$@"
