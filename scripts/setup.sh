#!/usr/bin/env bash
# Installs whichever Debian packages of the named lists are missing (through sudo when not root).
# Usage: setup.sh LIST...   where LIST is run (scripts/packages-run.txt) or test
# (scripts/packages-test.txt).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ $# -eq 0 ]; then
    echo "usage: setup.sh run|test..." >&2
    exit 2
fi
wanted=()
for list in "$@"; do
    file="$here/packages-$list.txt"
    if [ ! -f "$file" ]; then
        echo "setup.sh: no package list $file" >&2
        exit 2
    fi
    mapfile -t -O "${#wanted[@]}" wanted < <(grep -v -E '^\s*(#|$)' "$file")
done
missing=()
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
# The tests install their node packages with npm. Some machines' nodejs (a build from outside
# Debian) brings its own npm, which Debian's npm package would conflict with: that one only where
# there is none.
if [[ " $* " == *" test "* ]] && ! command -v npm >/dev/null; then
    missing+=(npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
