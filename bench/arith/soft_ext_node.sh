#!/bin/sh
# The software float's operations as the WebAssembly build calls them, natively (g++ -O2) and
# under node (em++ -O2, as the web build compiles src/arith): soft_ext_loop.cpp's figures side by
# side.   bench/arith/soft_ext_node.sh [WORK_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$here/../../src
work=${1:-$(mktemp -d)}
flags="-std=c++20 -O2 -ffp-contract=off -fno-fast-math -DTRAJEK_SOFT_EXT_CALLS -I$src"
g++ $flags "$here/soft_ext_loop.cpp" "$src/arith/soft_ext.cpp" -o "$work/soft_ext_loop"
NODE_PATH=/usr/share/nodejs em++ $flags -sENVIRONMENT=node "$here/soft_ext_loop.cpp" \
    "$src/arith/soft_ext.cpp" -o "$work/soft_ext_loop.js"
echo "native (g++ -O2):"
"$work/soft_ext_loop"
echo "node $(node --version) (em++ -O2):"
node --no-experimental-fetch "$work/soft_ext_loop.js"
