#!/bin/bash
# The real window under X drawing a family: case 1 closed and twenty members of its family on one
# picture, as the headless mode draws them for the same keys; then the closing question and N,
# ending with status 0.
# Usage: window_family.sh TRAJEK WORKDIR
set -u
TRAJEK=$1
WORK=$2
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

expected_png 'x1\n1D-8\n' "$WORK/family_expected.png" --family=20

start_window --family=20
type_text 'x1'
press Return
type_text '1D-8'
press Return
expect_window_shows "$WORK/family_expected.png" "$WORK/family_shot.png" 30

type_text 'x'
type_text 'n'
press Return
expect_exit_0 10
echo "ok"
