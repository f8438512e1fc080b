#!/bin/bash
# The real window pausing a paced drawing of case 1: Pause holds the picture where it stands (two
# grabs a while apart are the same, and the title says so), Pause again goes on at the pace from
# there, and the finished picture equals the headless render pixel for pixel. Ctrl+S pauses too,
# and Ctrl+Break during a pause ends the program at once with status 0.
# Usage: window_pause.sh TRAJEK WORKDIR
set -u
TRAJEK=$1
WORK=$2
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

# Case 1 runs 5.35 time units: at 0.5 s per unit the drawing takes 2.67 s.
PACE=0.5
MIN_DRAWING_S=2.6
# How long the picture is watched while paused.
HELD_S=1.5

lit_pixels() {
    convert "$1" -colorspace gray -threshold 0 -format '%[fx:round(mean*w*h)]' info:
}
partial_orbit() {
    LIT=$(lit_pixels "$1")
    [ "$LIT" -gt "$FRAME_LIT" ] && [ "$LIT" -lt "$FINAL_LIT" ]
}
now_s() { date +%s.%N; }
since() { awk -v a="$(now_s)" -v b="$1" 'BEGIN { printf "%.2f", a - b }'; }
title_is() { [ "$(x xdotool getwindowname "$WID" 2>/dev/null)" = "$1" ]; }

choose_case1() {
    expect_window_shows "$WORK/title_expected.png" "$WORK/title_shot.png"
    type_text 'x1'
    press Return
    type_text '1D-8'
    STARTED=$(now_s)
    press Return
}

# Pauses with the key given once part of the orbit shows, and checks that the picture holds.
pause_and_watch() {
    LIT=""
    grab_until "$WORK/partial_shot.png" 10 partial_orbit "$WORK/partial_shot.png" ||
        fail "no grab showed a partial orbit (the last had $LIT lit pixels)"
    press "$1"
    PAUSED=$(now_s)
    wait_for 5 "the title did not say paused after $1: it is '$(x xdotool getwindowname "$WID")'" \
        title_is "TRAJEK - paused"
    x import -window "$WID" "PNG24:$WORK/held_a.png" || fail "no grab of the paused window"
    sleep "$HELD_S"
    x import -window "$WID" "PNG24:$WORK/held_b.png" || fail "no grab of the paused window"
    same_pixels "$WORK/held_a.png" "$WORK/held_b.png" ||
        fail "the drawing went on while paused: $DIFFERING pixels changed in $HELD_S s"
    partial_orbit "$WORK/held_b.png" ||
        fail "the paused picture is not a partial orbit ($LIT lit pixels)"
}

expected_png '' "$WORK/title_expected.png"
expected_png 'x1\n1D-8\n' "$WORK/case1_expected.png"
"$TRAJEK" --headless --keys 'x1\n1D-8\n' --max-steps 0 --snap "$WORK/frame_only.png" ||
    fail "headless run of the empty frame failed"
FRAME_LIT=$(lit_pixels "$WORK/frame_only.png")
FINAL_LIT=$(lit_pixels "$WORK/case1_expected.png")

start_window --pace "$PACE"
choose_case1
pause_and_watch Pause
press Pause
paused_for=$(since "$PAUSED")
wait_for 5 "the title still said paused after the second Pause" title_is TRAJEK
expect_window_shows "$WORK/case1_expected.png" "$WORK/case1_shot.png"
drawn=$(since "$STARTED")
# The pace stood still while paused: what was left of it was drawn after the pause, not made up.
awk -v d="$drawn" -v m="$MIN_DRAWING_S" -v p="$paused_for" 'BEGIN { exit !(d >= m + p - 0.2) }' ||
    fail "the drawing was finished after $drawn s, sooner than $MIN_DRAWING_S s of pace and $paused_for s paused"
press ctrl+Pause
expect_exit_0 10

# Ctrl+S, the key a keyboard without Pause has; a break during the pause ends the program.
start_window --pace "$PACE"
choose_case1
pause_and_watch ctrl+s
sent=$(now_s)
timeout 10 xdotool key ctrl+Pause || fail "xdotool could not send Ctrl+Break"
await_end 5 "Ctrl+Break during a pause"
[ "$STATUS" -eq 0 ] || fail "Ctrl+Break during a pause ended trajek with status $STATUS"
echo "ok: paused $paused_for s, drawn in $drawn s at $PACE s per unit; a break in a pause ended it after $(since "$sent") s"
