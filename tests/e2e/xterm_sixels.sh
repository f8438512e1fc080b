#!/bin/bash
# The terminal backend in a real sixel terminal: xterm as a VT340, with a font of 8 x 16 cells, so
# that the orbit picture is drawn one terminal pixel per screen pixel and must equal the headless
# render. At 80 x 30 the terminal would scroll the picture (it moves its cursor to the line below
# it), so only a request for a larger terminal shows; at 80 x 31 the picture shows, unscrolled.
# Usage: xterm_sixels.sh TRAJEK WORKDIR
set -u
TRAJEK=$1
WORK=$2
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

KEYS='x1\n1D-8\n'
"$TRAJEK" --headless --keys "$KEYS" --snap "$WORK/headless.png" || fail "headless run failed"
# The 31st line below the picture stays blank.
convert "$WORK/headless.png" -background black -gravity north -extent 640x496 -type TrueColor \
    "PNG24:$WORK/orbit_expected.png"

# xterm does not pass on the status of its program: the program writes it down itself.
rm -f "$WORK/status"
xterm -b 0 -fn 8x16 -ti vt340 -geometry 80x30 -T TRAJEK-XTERM -e sh -c \
    'TRAJEK_TERMINAL_GRAPHICS=sixels "$0" --terminal; echo $? >"$1"' "$TRAJEK" "$WORK/status" &
PID=$!
WID=""
for _ in $(seq 100); do
    WID=$(xdotool search --name '^TRAJEK-XTERM$' 2>/dev/null | head -n 1)
    [ -n "$WID" ] && break
    kill -0 "$PID" 2>/dev/null || fail "xterm ended before its window appeared"
    sleep 0.1
done
[ -n "$WID" ] || fail "no xterm window appeared"
xdotool windowfocus --sync "$WID" >/dev/null

type_text 'x1'
press Return
type_text '1D-8'
press Return

# Text on the top line, and nothing below it.
for _ in $(seq 60); do
    import -window "$WID" "PNG24:$WORK/request_shot.png" 2>/dev/null
    top=$(convert "$WORK/request_shot.png" -crop 640x16+0+0 -format '%[fx:maxima]' info: 2>/dev/null)
    rest=$(convert "$WORK/request_shot.png" -crop 640x464+0+16 -format '%[fx:maxima]' info: 2>/dev/null)
    [ "$top" != 0 ] && [ "$rest" = 0 ] && break
    sleep 0.25
done
[ "$top" != 0 ] && [ "$rest" = 0 ] || fail "80 x 30: no request alone on the top line (see $WORK/request_shot.png)"

xdotool windowsize --sync "$WID" 640 496 >/dev/null
expect_window_shows "$WORK/orbit_expected.png" "$WORK/orbit_shot.png"

type_text 'xn'
press Return
expect_exit_0 10
[ "$(cat "$WORK/status" 2>/dev/null)" = 0 ] || fail "trajek ended with status $(cat "$WORK/status")"
echo "ok"
