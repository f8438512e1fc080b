#!/bin/bash
# Resizing, minimising and restoring the window in the middle of a drawing of a few seconds loses
# no point: the finished picture equals the headless render, scaled. Keys typed during the drawing
# are kept for the waits after it: "x" passes the wait, "n" and Return answer the closing question.
# Needs a display larger than 1300 x 1000. Usage: window_disturbed.sh TRAJEK WORKDIR
set -u
TRAJEK=$1
WORK=$2
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

# Case 4, integrated for long enough (about 2 s in the release build) to be disturbed while it
# draws. The waits for its end allow for slower builds, after the time the headless render took.
SETUP='x4'
CASE4=('1D-8' '.3' '0' '0' '-2.5' '.012155092' '-1.5,-1.5' '1.5,1.5' '0' '50000' '.01')
keys=$SETUP'\n'
for line in "${CASE4[@]}"; do keys+=$line'\n'; done
started=$(date +%s)
expected_png "$keys" "$WORK/drawing.png"
allowed=$((3 * ($(date +%s) - started) + 30))
convert "$WORK/drawing.png" -scale 200% -background black -gravity center -extent 1300x1000 \
    -type TrueColor "PNG24:$WORK/drawing_2x_expected.png"

type_case4() {
    type_text "$SETUP"
    press Return
    for line in "${CASE4[@]}"; do
        type_text "$line"
        press Return
    done
}

start_window
type_case4
sleep 0.2
kill -0 "$PID" 2>/dev/null || fail "trajek ended during the drawing"
place_window 1300 1000
sleep 0.2
minimise_window
sleep 0.3
restore_window
expect_window_shows "$WORK/drawing_2x_expected.png" "$WORK/drawing_2x_shot.png" "$allowed"
press ctrl+Pause
expect_exit_0 10

start_window
type_case4
sleep 0.2
type_text 'xn'
press Return
expect_exit_0 "$allowed"
echo "ok"
