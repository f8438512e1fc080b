#!/bin/bash
# The real window's mouse on case 1's finished picture, with real X pointer events: the wheel
# zooms about the pointer (two notches in one zoom), a left drag pans, a middle click goes back to
# the whole picture, a left click is nothing, a right drag drops a body with a velocity and a right
# click one at rest. Then in a window twice the size, the screen scaled and letterboxed, a notch
# out, Home back, and a right drag. Each picture equals the headless render of the keys that the
# explorer's own code (gesture_keys_probe) gives for the same gestures in the screen's pixels.
# Needs a display of 1400 x 1100.
# Usage: window_mouse.sh TRAJEK WORKDIR PROBE
set -u
TRAJEK=$1
WORK=$2
PROBE=$3
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

CASE1='x1\n1D-8\n'
GESTURES=()
SCALE=1
OFFSET_X=0
OFFSET_Y=0
STEP=0

# The window's point at the centre of the screen's pixel (col, row), as the window scales it.
at() { echo $((OFFSET_X + SCALE * $1 + SCALE / 2)) $((OFFSET_Y + SCALE * $2 + SCALE / 2)); }
pointer_to() { x xdotool mousemove --window "$WID" $(at "$1" "$2") || fail "xdotool could not move the pointer"; }
mouse() { x xdotool "$@" || fail "xdotool could not $*"; }

# After a gesture: the window shows the headless picture of the keys the probe gives for every
# gesture so far.
expect_gestures() {
    local keys expected
    STEP=$((STEP + 1))
    keys=$(timeout 60 "$PROBE" "$CASE1" "${GESTURES[@]}") ||
        fail "the probe gave no keys for ${GESTURES[*]}"
    expected="$WORK/step${STEP}_expected.png"
    expected_png "$keys" "$WORK/step${STEP}.png"
    if [ "$SCALE" -eq 1 ]; then
        cp "$WORK/step${STEP}.png" "$expected"
    else
        convert "$WORK/step${STEP}.png" -scale 200% -background black -gravity center \
            -extent 1300x1000 -type TrueColor "PNG24:$expected"
    fi
    expect_window_shows "$expected" "$WORK/step${STEP}_shot.png" 60
    # The picture waits for a key once it is shown whole; the next gesture is made on it.
    sleep 0.3
}

session() {
    expected_png "$CASE1" "$WORK/case1.png"
    type_script "$CASE1"
    if [ "$SCALE" -eq 1 ]; then
        expect_window_shows "$WORK/case1.png" "$WORK/case1_shot.png" 60
    else
        convert "$WORK/case1.png" -scale 200% -background black -gravity center \
            -extent 1300x1000 -type TrueColor "PNG24:$WORK/case1_2x.png"
        expect_window_shows "$WORK/case1_2x.png" "$WORK/case1_2x_shot.png" 60
    fi
    sleep 0.3
}

start_window
session
# Two notches up at one point, quickly: one zoom by their product, about the pixel centre under
# the pointer's point (the point's top left corner of the pixel, 0.5 before its centre).
pointer_to 200 300
mouse click --repeat 2 --delay 30 4
GESTURES+=(zoom:199.5,299.5,2)
expect_gestures
# A left drag by 80 right and 50 up, moved in steps as a hand does.
pointer_to 300 250
mouse mousedown 1
pointer_to 340 230
pointer_to 380 200
mouse mouseup 1
GESTURES+=(pan:80,-50)
expect_gestures
mouse click 2
GESTURES+=(whole)
expect_gestures
# A left click types nothing: the drop that follows is made on the same picture.
pointer_to 250 200
mouse click 1
mouse mousedown 3
pointer_to 270 185
pointer_to 290 170
mouse mouseup 3
GESTURES+=(drop:250,200,290,170)
expect_gestures
# A right click without a drag: at rest. A press in the header is no drop.
pointer_to 400 10
mouse click 3
pointer_to 400 300
mouse click 3
GESTURES+=(drop:400,300,400,300)
expect_gestures
press ctrl+Pause
expect_exit_0 10

# Twice the size: 1300 x 1000 holds the screen at 2x, 10 and 20 pixels in from the window's edges.
GESTURES=()
start_window
place_window 1300 1000
SCALE=2
OFFSET_X=10
OFFSET_Y=20
session
x xdotool mousemove --window "$WID" $((OFFSET_X + 2 * 500)) $((OFFSET_Y + 2 * 100)) ||
    fail "xdotool could not move the pointer"
mouse click 5
GESTURES+=(zoom:499.5,99.5,-1)
expect_gestures
press Home
GESTURES+=(whole)
expect_gestures
pointer_to 100 400
mouse mousedown 3
pointer_to 60 440
mouse mouseup 3
GESTURES+=(drop:100,400,60,440)
expect_gestures
press ctrl+Pause
expect_exit_0 10
echo "ok: ${STEP} gestures drew the pictures of their keys"
