#!/bin/bash
# Runs a window test script on a fresh virtual X display. Without xvfb-run the test is skipped
# (status 77); every other tool the scripts use must be there.
# Usage: under_xvfb.sh [--screen WxHxDEPTH] SCRIPT ARGS...
set -u
screen=1024x768x24
if [ "${1:-}" = "--screen" ]; then
    screen=$2
    shift 2
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped" >&2
    exit 77
fi
exec xvfb-run -a -s "-screen 0 $screen" "$@"
