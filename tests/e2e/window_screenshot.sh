#!/bin/bash
# Ctrl+F5 in the real window saves the screen as the headless snapshot of the same keys writes it,
# into trajek/ of $XDG_PICTURES_DIR, under names that sort in the order taken, says so in the
# title for two seconds, and is no key: the orbit stays on the screen. Pressed during a drawing,
# the drawing goes on to its end. A screenshot that cannot be saved says so in the title and in
# one line on stderr, and the program goes on.
# Usage: window_screenshot.sh TRAJEK WORKDIR
set -u
TRAJEK=$1
WORK=$2
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

CASE1='x1\n1D-8\n'
timeout 300 "$TRAJEK" --headless --keys "$CASE1" --snap "$WORK/case1_snapshot.png" ||
    fail "the headless run failed or did not end"
expected_png "$CASE1" "$WORK/case1_expected.png"

title() { x xdotool getwindowname "$WID" 2>/dev/null; }
title_is() { [ "$(title)" = "$1" ]; }
title_starts() { case $(title) in "$1"*) return 0 ;; *) return 1 ;; esac; }
saved_files() { find "$PICTURES/trajek" -name 'trajek-*.png' 2>/dev/null | sort; }
saved_count_is() { [ "$(saved_files | wc -l)" -eq "$1" ]; }

start_window_with_pictures() {
    PICTURES=$1
    XDG_PICTURES_DIR=$PICTURES "$TRAJEK" --window 2>"$WORK/stderr" &
    PID=$!
    find_window TRAJEK
    place_window
    focus_window
}

type_case1() {
    type_text 'x1'
    press Return
    type_text '1D-8'
    press Return
}

# The orbit of case 1, finished, then the screenshot.
rm -rf "$WORK/pictures"
start_window_with_pictures "$WORK/pictures"
type_case1
expect_window_shows "$WORK/case1_expected.png" "$WORK/case1_shot.png"
pressed=$(date +%s%N)
press ctrl+F5
wait_for 10 "no screenshot was saved in $PICTURES/trajek" saved_count_is 1
file=$(saved_files)
wait_for 5 "the title did not say 'saved $file'" title_is "saved $file"
echo "saved within $((($(date +%s%N) - pressed) / 1000000)) ms of the key press, the title included"
case $(basename "$file") in
    trajek-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9].[0-9][0-9][0-9].png) ;;
    *) fail "the screenshot is named $(basename "$file")" ;;
esac
DIFFERING=""
same_pixels "$file" "$WORK/case1_snapshot.png" ||
    fail "the screenshot differs from the headless snapshot in $DIFFERING pixels (see $file)"
# With no key or other event arriving, the title comes back after its 2 s, and not much later.
wait_for 5 "the title did not come back to TRAJEK" title_is TRAJEK
back=$((($(date +%s%N) - pressed) / 1000000))
[ "$back" -ge 1900 ] && [ "$back" -le 3000 ] ||
    fail "the title came back $back ms after the key press, not 2 s"
# Had Ctrl+F5 been a key, it would have left the orbit for the closing question.
expect_window_shows "$WORK/case1_expected.png" "$WORK/case1_after_shot.png"
# A second one, at once, never replaces the first.
press ctrl+F5
wait_for 10 "the second screenshot was not saved beside the first" saved_count_is 2
[ "$(saved_files | head -n 1)" = "$file" ] ||
    fail "the names do not sort in the order taken: $(saved_files | tr '\n' ' ')"
press ctrl+Pause
expect_exit_0 10
[ -s "$WORK/stderr" ] && fail "trajek wrote to stderr: $(cat "$WORK/stderr")"

# During a drawing of a few seconds: the drawing goes on and ends as the headless one does.
CASE4=('1D-8' '.3' '0' '0' '-2.5' '.012155092' '-1.5,-1.5' '1.5,1.5' '0' '50000' '.01')
keys='x4\n'
for line in "${CASE4[@]}"; do keys+=$line'\n'; done
started=$SECONDS
expected_png "$keys" "$WORK/case4_expected.png"
allowed=$((3 * (SECONDS - started) + 30))
rm -rf "$WORK/pictures4"
start_window_with_pictures "$WORK/pictures4"
type_text 'x4'
press Return
for line in "${CASE4[@]}"; do
    type_text "$line"
    press Return
done
press ctrl+F5
wait_for 10 "no screenshot was saved during the drawing" saved_count_is 1
expect_window_shows "$WORK/case4_expected.png" "$WORK/case4_shot.png" "$allowed"
press ctrl+Pause
expect_exit_0 10

# Where nothing can be saved: the title and one line on stderr say so, and the orbit stays.
echo "not a folder" >"$WORK/not_a_folder"
start_window_with_pictures "$WORK/not_a_folder"
type_case1
expect_window_shows "$WORK/case1_expected.png" "$WORK/case1_shot.png"
press ctrl+F5
wait_for 10 "the title did not say that the screenshot was not saved" \
    title_starts "screenshot not saved: "
[ "$(wc -l <"$WORK/stderr")" -eq 1 ] && grep -q "^trajek: screenshot not saved: " "$WORK/stderr" ||
    fail "stderr did not have one line about the screenshot: $(cat "$WORK/stderr")"
wait_for 5 "the title did not come back to TRAJEK" title_is TRAJEK
expect_window_shows "$WORK/case1_expected.png" "$WORK/case1_shot.png"
press ctrl+Pause
expect_exit_0 10
echo "ok"
