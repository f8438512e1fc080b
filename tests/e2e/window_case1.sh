#!/bin/bash
# The real window under X, typed at with real key events, against the headless render of the same
# keys: the title screen, the case 1 orbit, and Ctrl+Break ending with status 0.
# Usage: window_case1.sh TRAJEK WORKDIR
set -u
TRAJEK=$1
WORK=$2
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

expected_png '' "$WORK/title_expected.png"
expected_png 'x1\n1D-8\n' "$WORK/case1_expected.png"

start_window
expect_window_shows "$WORK/title_expected.png" "$WORK/title_shot.png"

type_text 'x1'
press Return
type_text '1D-8'
press Return
expect_window_shows "$WORK/case1_expected.png" "$WORK/case1_shot.png"

press ctrl+Pause
expect_exit_0 10
echo "ok"
