#!/bin/bash
# A resized window shows the screen scaled by the largest whole factor that fits, centred, with
# nearest sampling. Alt+Enter switches to fullscreen and back, and is no key for the program (it
# would pass the title pause), and --fullscreen starts the window so. The window shrinks no further than the screen at 1x, which it then
# shows whole. Needs a display of 1400 x 1100.
# Usage: window_scaled.sh TRAJEK WORKDIR
set -u
TRAJEK=$1
WORK=$2
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

scaled() {
    convert "$1" -scale 200% -background black -gravity center -extent "${3:-1300x1000}" \
        -type TrueColor "PNG24:$2"
}
expected_png '' "$WORK/title.png"
scaled "$WORK/title.png" "$WORK/title_2x_expected.png"
scaled "$WORK/title.png" "$WORK/title_fullscreen_expected.png" 1400x1100
expected_png 'x1\n1D-8\n' "$WORK/case1.png"
scaled "$WORK/case1.png" "$WORK/case1_2x_expected.png"

start_window
place_window 1300 1000
expect_window_shows "$WORK/title_2x_expected.png" "$WORK/title_2x_shot.png"

press alt+Return
expect_window_shows "$WORK/title_fullscreen_expected.png" "$WORK/title_fullscreen_shot.png"
press alt+Return
expect_window_shows "$WORK/title_2x_expected.png" "$WORK/title_2x_back_shot.png"

type_text 'x1'
press Return
type_text '1D-8'
press Return
expect_window_shows "$WORK/case1_2x_expected.png" "$WORK/case1_2x_shot.png"

x wmctrl -i -r "$WID" -e 0,0,0,200,150 || fail "wmctrl could not resize the window"
resized() { [ "$(window_state | awk '{print $3 "x" $4}')" != 1300x1000 ]; }
wait_for 10 "the window did not shrink from 1300 x 1000" resized
sleep 0.5
[ "$(window_state | awk '{print $3 "x" $4}')" = 640x480 ] ||
    fail "asked for 200 x 150, the window became $(window_state | awk '{print $3 " x " $4}')"
expect_window_shows "$WORK/case1.png" "$WORK/case1_shrunk_shot.png"

press ctrl+Pause
expect_exit_0 10

# Started with --fullscreen, the window shows the screen fullscreen at once.
"$TRAJEK" --window --fullscreen &
PID=$!
find_window TRAJEK
focus_window
expect_window_shows "$WORK/title_fullscreen_expected.png" "$WORK/title_started_fullscreen_shot.png"
press ctrl+Pause
expect_exit_0 10
echo "ok"
