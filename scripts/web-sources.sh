#!/usr/bin/env bash
# Fetches and unpacks the Debian sources of zlib and libpng into DIR for the WebAssembly build,
# which compiles them itself: emscripten has neither, and the same library versions as the native
# build write the same PNG bytes. The source lists are the machine's own Debian suites; the
# security suite is left out, as its pool does not carry the sources here. Usage: web-sources.sh DIR
set -euo pipefail
mkdir -p "$1" && dir=$(cd "$1" && pwd)
[ -f "$dir/unpacked" ] && exit 0
rm -rf "${dir:?}"/*
mkdir -p "$dir/apt/lists/partial"
awk 'BEGIN { RS = ""; ORS = "\n\n" } /Types: deb/ && !/Suites:[^\n]*-security/ {
        sub(/Types: deb/, "Types: deb-src"); print }' /etc/apt/sources.list.d/*.sources \
    > "$dir/apt/debian.sources"
apt_options=(-o "Dir::Etc::SourceList=$dir/apt/debian.sources" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$dir/apt/lists" -o APT::Sandbox::User=root)
apt-get -qq "${apt_options[@]}" update
(cd "$dir" && apt-get -qq "${apt_options[@]}" source zlib libpng1.6 >/dev/null)
for lib in zlib libpng; do
    found=("$dir/$lib"*-1.*/)
    [ -d "${found[0]}" ] || { echo "web-sources.sh: no $lib source unpacked in $dir" >&2; exit 1; }
    ln -sfn "$(basename "${found[0]}")" "$dir/$lib"
done
touch "$dir/unpacked"
