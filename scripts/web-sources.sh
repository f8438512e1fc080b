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
# The suites apt already takes binary packages from, in whichever form its sources are written.
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
    awk '$2 !~ /-security$/ { print "deb-src " $0 }' | sort -u >"$dir/apt/sources.list"
[ -s "$dir/apt/sources.list" ] || { echo "web-sources.sh: apt names no Debian suite" >&2; exit 1; }
apt_options=(-o "Dir::Etc::SourceList=$dir/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$dir/apt/lists" -o APT::Sandbox::User=root)
apt-get -qq "${apt_options[@]}" update
(cd "$dir" && apt-get -qq "${apt_options[@]}" source zlib libpng1.6 >/dev/null)
for lib in zlib libpng; do
    found=("$dir/$lib"*-1.*/)
    [ -d "${found[0]}" ] || { echo "web-sources.sh: no $lib source unpacked in $dir" >&2; exit 1; }
    ln -sfn "$(basename "${found[0]}")" "$dir/$lib"
done
touch "$dir/unpacked"
