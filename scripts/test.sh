#!/usr/bin/env bash
# Set up a fresh Debian 12 machine, build one preset (release unless named) and run its whole test suite;
# after the release suite, the WebAssembly build and its tests too.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset=${1:-release}
bash scripts/setup.sh run test
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
# The WebAssembly build and its tests, which compare it with the native release build just tested.
if [ "$preset" = release ]; then
    npm ci --no-audit --no-fund
    cmake --workflow --preset web
fi
