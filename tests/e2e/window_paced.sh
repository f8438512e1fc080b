#!/bin/bash
# The real window drawing case 1 at a pace: part of the orbit shows while it is being drawn, the
# drawing takes at least as long as the pace asks, the finished picture equals the headless render
# pixel for pixel, and Ctrl+Break in the middle of a slow drawing ends the program with status 0.
# Usage: window_paced.sh TRAJEK WORKDIR
set -u
TRAJEK=$1
WORK=$2
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

# Case 1 runs 5.349501906 time units: at 0.5 s per unit the drawing takes 2.67 s.
PACE=0.5
MIN_DRAWING_S=2.6

# Starts the window program at the pace given, as start_window does.
start_paced_window() {
    "$TRAJEK" --window --pace "$1" &
    PID=$!
    find_window TRAJEK
    timeout 10 xdotool windowmove --sync "$WID" 0 0 >/dev/null || fail "the window did not move"
    timeout 10 xdotool windowfocus --sync "$WID" >/dev/null || fail "the window took no focus"
}

# The count of pixels that are not black.
lit_pixels() {
    convert "$1" -colorspace gray -threshold 0 -format '%[fx:round(mean*w*h)]' info:
}

# True when the grab shows more than the empty frame of the picture and less than the finished
# orbit; sets LIT.
partial_orbit() {
    LIT=$(lit_pixels "$1")
    [ "$LIT" -gt "$FRAME_LIT" ] && [ "$LIT" -lt "$FINAL_LIT" ]
}

now_s() { date +%s.%N; }

# Types the keys to case 1 with tolerance 1D-8; the drawing starts at the last Return, and
# STARTED is the time just before it.
choose_case1() {
    expect_window_shows "$WORK/title_expected.png" "$WORK/title_shot.png"
    type_text 'x1'
    press Return
    type_text '1D-8'
    STARTED=$(now_s)
    press Return
}

expected_png '' "$WORK/title_expected.png"
expected_png 'x1\n1D-8\n' "$WORK/case1_expected.png"
"$TRAJEK" --headless --keys 'x1\n1D-8\n' --max-steps 0 --snap "$WORK/frame_only.png" ||
    fail "headless run of the empty frame failed"
FRAME_LIT=$(lit_pixels "$WORK/frame_only.png")
FINAL_LIT=$(lit_pixels "$WORK/case1_expected.png")
[ "$FRAME_LIT" -lt "$FINAL_LIT" ] || fail "the orbit adds no pixels to the frame ($FRAME_LIT, $FINAL_LIT)"

start_paced_window "$PACE"
choose_case1
LIT=""
grab_until "$WORK/partial_shot.png" 10 partial_orbit "$WORK/partial_shot.png" ||
    fail "no grab showed a partial orbit (the last had $LIT lit pixels; the frame has $FRAME_LIT, the orbit $FINAL_LIT)"
expect_window_shows "$WORK/case1_expected.png" "$WORK/case1_shot.png"
drawn=$(awk -v a="$(now_s)" -v b="$STARTED" 'BEGIN { printf "%.2f", a - b }')
awk -v d="$drawn" -v m="$MIN_DRAWING_S" 'BEGIN { exit !(d >= m) }' ||
    fail "the paced drawing was finished after $drawn s, sooner than the $MIN_DRAWING_S s the pace asks"
press ctrl+Pause
expect_exit_0 10

# A break while the drawing waits for its next point, at 10 s per unit (53 s for the orbit).
start_paced_window 10
choose_case1
grab_until "$WORK/slow_shot.png" 20 partial_orbit "$WORK/slow_shot.png" ||
    fail "no grab showed a partial orbit at 10 s per unit (the last had $LIT lit pixels)"
# Sent bare (press waits 40 ms after each key), so that the figure below is the program's.
sent=$(now_s)
timeout 10 xdotool key ctrl+Pause || fail "xdotool could not send Ctrl+Break"
for _ in $(seq 2000); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.002
done
ended=$(now_s)
expect_exit_0 5
echo "ok: drawn in $drawn s at $PACE s per unit; a break in a slow drawing ended it after" \
    "$(awk -v a="$ended" -v b="$sent" 'BEGIN { printf "%.0f", (a - b) * 1000 }') ms"
