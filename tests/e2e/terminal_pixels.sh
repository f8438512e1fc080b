#!/bin/bash
# The terminal backend in real terminals that draw pictures in their own pixels: xterm as a VT340
# (sixels) and kitty (its image protocol), each found by asking the terminal.
# - xterm has a font of 8 x 16 cells, so the orbit picture is drawn one terminal pixel per screen
#   pixel and must equal the headless render. At 80 x 30 the terminal would scroll the picture (it
#   moves its cursor to the line below it), so only a request for a larger terminal shows; at
#   80 x 31 the picture shows, unscrolled.
# - kitty's cells have the size its font gives them: the picture must show, and must go when the
#   orbit screen is left (kitty keeps images above the text until they are deleted).
# Usage: terminal_pixels.sh TRAJEK WORKDIR xterm|kitty
set -u
TRAJEK=$1
WORK=$2
TERMINAL=$3
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

# The most intense channel value (0 to 1) in a part of the last shot, WIDTHxHEIGHT+X+Y.
brightest() { convert "$WORK/shot.png" -crop "$1" +repage -format '%[fx:maxima]' info: 2>/dev/null; }
# The same for the whole shot, and its mean.
brightness() { convert "$WORK/shot.png" -format "%[fx:$1]" info: 2>/dev/null; }

# Grabs the window until the condition (a command) holds; fails with the message after 15 s.
wait_until() {
    local message=$1
    shift
    grab_until "$WORK/shot.png" 15 "$@" || fail "$message (see $WORK/shot.png)"
}

# The lower two thirds of the window, below the text of the closing question: the orbit
# picture is there, the closing question leaves it black.
lower_part() {
    local size width height
    size=$(x xdotool getwindowgeometry "$WID" | awk '/Geometry/ {print $2}')
    width=${size%x*}
    height=${size#*x}
    echo "${width}x$((height * 2 / 3))+0+$((height / 3))"
}
picture_shown() { [ "$(brightest "$(lower_part)")" != 0 ]; }
picture_gone() { [ "$(brightest "$(lower_part)")" = 0 ]; }
# Some text on black: the program has taken over the terminal, which now takes keys. (Keys typed
# into a terminal window that is not ready yet are lost.)
title_shown() { awk -v max="$(brightness maxima)" -v mean="$(brightness mean)" \
    'BEGIN { exit !(max > 0 && mean < 0.1) }'; }
request_alone() { [ "$(brightest 640x16+0+0)" != 0 ] && [ "$(brightest 640x464+0+16)" = 0 ]; }

# Terminals do not pass on the status of their program: the program writes it down itself.
# MODE forces a way of drawing the orbit; empty, the program asks the terminal.
RUN='TRAJEK_TERMINAL_GRAPHICS=$0 "$1" --terminal; echo $? >"$2"'

# One run in the terminal, MODE as above: the orbit of case 1, then the closing question, then N.
# The orbit as shown is left in $WORK/orbit_LABEL.png.
run_terminal() {
    local mode=$1 label=$2
    rm -f "$WORK/status"
    case $TERMINAL in
        xterm)
            xterm -b 0 -fn 8x16 -ti vt340 -geometry 80x30 -T TRAJEK-TERMINAL \
                -e sh -c "$RUN" "$mode" "$TRAJEK" "$WORK/status" >"$WORK/xterm.log" 2>&1 &
            ;;
        kitty)
            # Software OpenGL: Xvfb has no other.
            LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o font_size=9 -o remember_window_size=no \
                -o initial_window_width=80c -o initial_window_height=31c --title TRAJEK-TERMINAL \
                sh -c "$RUN" "$mode" "$TRAJEK" "$WORK/status" >"$WORK/kitty.log" 2>&1 &
            ;;
        *) fail "no such terminal: $TERMINAL" ;;
    esac
    PID=$!
    find_window TRAJEK-TERMINAL
    wait_until "no title screen" title_shown
    focus_window

    type_text 'x1'
    press Return
    type_text '1D-8'
    press Return
    if [ "$TERMINAL" = xterm ]; then
        wait_until "80 x 30: no request alone on the top line" request_alone
        place_window 640 496
        # The 31st line below the picture stays blank.
        timeout 300 "$TRAJEK" --headless --keys 'x1\n1D-8\n' --snap "$WORK/headless.png" ||
            fail "the headless run failed or did not end"
        convert "$WORK/headless.png" -background black -gravity north -extent 640x496 \
            -type TrueColor "PNG24:$WORK/orbit_expected.png"
        expect_window_shows "$WORK/orbit_expected.png" "$WORK/orbit_$label.png"
    else
        wait_until "no orbit picture" picture_shown
        cp "$WORK/shot.png" "$WORK/orbit_$label.png"
    fi

    type_text 'x'
    wait_until "the orbit picture stayed on the closing question" picture_gone
    type_text 'n'
    press Return
    expect_exit_0 10
    [ "$(cat "$WORK/status" 2>/dev/null)" = 0 ] ||
        fail "trajek ended with status $(cat "$WORK/status")"
}

if [ "$TERMINAL" = xterm ]; then
    # Asked, xterm as a VT340 says it has sixels: only they show the headless picture exactly.
    run_terminal "" asked
else
    # Asked, kitty says it has its image protocol: the picture is the one the forced mode shows,
    # to the pixel (symbols would be something else).
    run_terminal kitty forced
    run_terminal "" asked
    same_pixels "$WORK/orbit_forced.png" "$WORK/orbit_asked.png" ||
        fail "asked, kitty shows another orbit picture than with kitty forced: $DIFFERING pixels"
fi
echo "ok"
