#!/usr/bin/env bash
# Set up a fresh Debian 12 machine with what the program needs (no test tools), build it without
# the tests and benchmarks, and start it with the arguments given.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh run
cmake --preset app >/dev/null
cmake --build --preset app
exec ./build/app/trajek "$@"
