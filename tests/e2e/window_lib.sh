# Shared steps of the window scripts, run by under_xvfb.sh on a display with a window manager:
# start trajek in its window, find, place and focus the window, type, grab what it shows, and
# compare with an expected picture. Sourced; TRAJEK and WORK are set by the caller.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Every X client runs under a bound: a tool that waits on a window that is never mapped, or that
# is gone, must not hold the test up until its overall timeout.
x() { timeout 10 "$@"; }

# Runs a condition (a command) ten times a second until it holds; fails with the message after
# the seconds given.
wait_for() {
    local until=$((SECONDS + $1)) message=$2
    shift 2
    while [ "$SECONDS" -lt "$until" ]; do
        "$@" && return 0
        sleep 0.1
    done
    fail "$message"
}

# The window's frame extents as "left right top bottom"; empty until the window manager has
# framed it.
frame_extents() { x xprop -id "$WID" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,; }

# The window's "x y width height map-state", its position on the screen.
window_state() {
    x xwininfo -id "$WID" 2>/dev/null | awk '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } /Map State:/ { s = $3 }
        END { print x, y, w, h, s }'
}

# True once a window of that name is shown and framed by the window manager; sets WID. Fails at
# once when the process PID has ended.
window_managed() {
    kill -0 "$PID" 2>/dev/null || fail "the program ended before its window $1 appeared"
    WID=$(x xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$WID" ] && [ -n "$(frame_extents)" ]
}

# Waits for the window of the given name that the process PID opens; sets WID.
find_window() {
    WID=""
    local until=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$until" ]; do
        window_managed "$1" && return 0
        sleep 0.1
    done
    fail "no window named $1 was shown and framed by the window manager; there are:" \
        "$(windows_named "$1")"
}

# Each window of that name, with its map state and frame extents.
windows_named() {
    local id
    for id in $(x xdotool search --name "^$1\$" 2>/dev/null); do
        echo "$id: $(WID=$id window_state), frame extents ($(WID=$id frame_extents));"
    done
    echo "the window manager manages: $(x wmctrl -l 2>&1 | tr '\n' ';')"
}

# Places the window's frame at the top left corner of the screen, with the window's own size
# unless one is given (WIDTH HEIGHT), and waits until it stands there.
place_window() {
    local width=${1:--1} height=${2:--1} left right top bottom
    read -r left right top bottom <<<"$(frame_extents)"
    x wmctrl -i -r "$WID" -e "0,0,0,$width,$height" || fail "wmctrl could not place the window"
    wait_for 10 "the window did not move to the top left corner$([ "$width" != -1 ] &&
        echo " at ${width} x ${height}"): it is at $(window_state)" \
        placed_at "$left" "$top" "$width" "$height"
}
placed_at() {
    local state
    read -r -a state <<<"$(window_state)"
    [ "${state[0]}" = "$1" ] && [ "${state[1]}" = "$2" ] &&
        { [ "$3" = -1 ] || [ "${state[2]}" = "$3" ]; } && { [ "$4" = -1 ] || [ "${state[3]}" = "$4" ]; }
}
map_state_is() { [ "$(window_state | awk '{print $5}')" = "$1" ]; }
has_focus() { [ "$(x xdotool getwindowfocus 2>/dev/null)" = "$WID" ]; }

# Gives the window the keyboard focus through the window manager, as a click would.
focus_window() {
    x xdotool windowactivate "$WID" 2>/dev/null
    wait_for 10 "the window did not get the keyboard focus" has_focus
}

minimise_window() {
    x xdotool windowminimize "$WID" || fail "xdotool could not minimise the window"
    wait_for 10 "the window was not minimised" map_state_is IsUnMapped
}

restore_window() {
    x wmctrl -i -a "$WID" || fail "wmctrl could not restore the window"
    wait_for 10 "the window was not restored" map_state_is IsViewable
    focus_window
}

# Starts the window program in the background; sets PID and WID, the window at the top left and
# focused.
start_window() {
    if [ -n "${WINDOW_STDOUT-}" ]; then
        "$TRAJEK" --window "$@" >"$WINDOW_STDOUT" &
    else
        "$TRAJEK" --window "$@" &
    fi
    PID=$!
    find_window TRAJEK
    place_window
    focus_window
}

# Keys as X key events: typed text for characters, key names otherwise.
type_text() { x xdotool type --delay 40 -- "$1" || fail "xdotool could not type $1"; }
press() { x xdotool key --delay 40 "$@" || fail "xdotool could not press $*"; }

# Types a key script of the headless notation: \n as Return, everything else as text.
type_script() {
    local rest=$1 piece
    while [ -n "$rest" ]; do
        piece=${rest%%\\n*}
        [ -n "$piece" ] && type_text "$piece"
        [ "$piece" = "$rest" ] && break
        press Return
        rest=${rest#*\\n}
    done
}

# The headless render of a key script, with the options after it, as the picture the window must
# show: text mode's 640 x 400 stands centred between black bars in the 640 x 480 screen.
expected_png() {
    local keys=$1 out=$2
    shift 2
    timeout 300 "$TRAJEK" --headless --keys "$keys" --snap "$WORK/headless.png" "$@" ||
        fail "the headless run of '$keys' failed or did not end"
    convert "$WORK/headless.png" -background black -gravity center -extent 640x480 \
        -type TrueColor "PNG24:$out"
}

# Grabs the window until it shows exactly the expected picture (the drawing may still be going
# on); fails with the count of differing pixels after a timeout (15 s unless given, in s).
expect_window_shows() {
    local expected=$1 shot=$2 seconds=${3:-15}
    DIFFERING=""
    grab_until "$shot" "$seconds" same_pixels "$shot" "$expected" ||
        fail "the window did not show $expected within $seconds s:" \
            "${DIFFERING:-no grab} pixels differ (see $shot)"
}

# True when two pictures are the same; sets DIFFERING to the count of pixels that differ.
same_pixels() {
    DIFFERING=$(compare -metric AE "$1" "$2" null: 2>&1)
    [ "$DIFFERING" = "0" ]
}

# Grabs the window into SHOT, four times a second, until the command after SECONDS holds; false
# when it never does. Fails at once when the process PID has ended.
grab_until() {
    local shot=$1 until=$((SECONDS + $2))
    shift 2
    while [ "$SECONDS" -lt "$until" ]; do
        kill -0 "$PID" 2>/dev/null || fail "the program ended while its window was awaited"
        x import -window "$WID" "PNG24:$shot" 2>/dev/null && "$@" && return 0
        sleep 0.25
    done
    return 1
}

# Waits for the program PID to end within the time given (s) and sets STATUS to its status; kills
# it and fails with the message after "did not end" when it does not end in time.
await_end() {
    local seconds=$1 what=$2
    for _ in $(seq $((seconds * 20))); do
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$PID" 2>/dev/null && { kill -9 "$PID"; fail "$what did not end trajek within ${seconds} s"; }
    wait "$PID"
    STATUS=$?
}

# Waits for the program to end; fails unless it ends with status 0 within the time given (s).
expect_exit_0() {
    await_end "$1" "the last key"
    [ "$STATUS" -eq 0 ] || fail "trajek ended with status $STATUS"
}
