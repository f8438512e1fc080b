#!/bin/bash
# How soon the window program ends after Ctrl+Break, Ctrl+C or a window-manager close, in each
# state of the dialogue, on a virtual X display. Each figure runs from just before the X tool that
# sends the event starts (its own start-up included) to the moment the process is gone.
# Usage: bench/window/break_latency.sh [TRAJEK]   (default: build/release/trajek)
set -u
here=$(cd "$(dirname "$0")" && pwd)
trajek=$(realpath "${1:-$here/../../build/release/trajek}")
[ -x "$trajek" ] || { echo "no program at $trajek: build it first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/../../tests/e2e/under_xvfb.sh" "$here/../../tests/e2e/window_breaks.sh" "$trajek" "$work" \
    --report
