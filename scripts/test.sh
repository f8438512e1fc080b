#!/usr/bin/env bash
# Set up a fresh Debian 12 machine, build one preset (release unless named) and run its whole test suite.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset=${1:-release}
bash scripts/setup.sh run test
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
