# Shared steps of the window scripts: start a window manager, start trajek in its window, find and
# focus the window, type, grab what it shows, and compare with an expected picture. Sourced; TRAJEK
# and WORK are set by the caller.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts openbox, so that the window can be minimised, restored and closed as a user does.
start_window_manager() {
    openbox >"$WORK/openbox.log" 2>&1 &
    WM=$!
    # A loaded machine (the sanitizer build's tests run in parallel) can take seconds here.
    for _ in $(seq 300); do
        wmctrl -m >/dev/null 2>&1 && return 0
        kill -0 "$WM" 2>/dev/null || fail "the window manager ended: $(tail -n 3 "$WORK/openbox.log")"
        sleep 0.1
    done
    fail "the window manager did not start: $(tail -n 3 "$WORK/openbox.log")"
}

# Waits for the window of the given name that the process PID opens; sets WID.
find_window() {
    local name=$1
    WID=""
    for _ in $(seq 100); do
        WID=$(xdotool search --name "^$name\$" 2>/dev/null | head -n 1)
        [ -n "$WID" ] && return 0
        kill -0 "$PID" 2>/dev/null || fail "the program ended before its window $name appeared"
        sleep 0.1
    done
    fail "no window named $name appeared"
}

# Starts the window program in the background; sets PID and WID, the window moved to 0,0 and
# focused.
start_window() {
    "$TRAJEK" --window &
    PID=$!
    find_window TRAJEK
    xdotool windowmove --sync "$WID" 0 0 >/dev/null
    xdotool windowfocus --sync "$WID" >/dev/null
}

# Keys as X key events: typed text for characters, key names otherwise.
type_text() { xdotool type --delay 40 -- "$1"; }
press() { xdotool key --delay 40 "$@"; }

# The headless render of a key script, as the picture the window must show: text mode's 640 x 400
# stands centred between black bars in the 640 x 480 screen.
expected_png() {
    local keys=$1 out=$2
    "$TRAJEK" --headless --keys "$keys" --snap "$WORK/headless.png" || fail "headless run failed"
    convert "$WORK/headless.png" -background black -gravity center -extent 640x480 \
        -type TrueColor "PNG24:$out"
}

# Grabs the window until it shows exactly the expected picture (the drawing may still be going
# on); fails with the count of differing pixels after a timeout (15 s unless given, in s).
expect_window_shows() {
    local expected=$1 shot=$2 seconds=${3:-15}
    DIFFERING=""
    grab_until "$shot" "$seconds" same_pixels "$shot" "$expected" ||
        fail "the window differs from $expected in $DIFFERING pixels (see $shot)"
}

# True when two pictures are the same; sets DIFFERING to the count of pixels that differ.
same_pixels() {
    DIFFERING=$(compare -metric AE "$1" "$2" null: 2>&1)
    [ "$DIFFERING" = "0" ]
}

# Grabs the window into SHOT, four times a second, until the command after SECONDS holds; false
# when it never does.
grab_until() {
    local shot=$1 seconds=$2
    shift 2
    for _ in $(seq $((seconds * 4))); do
        import -window "$WID" "PNG24:$shot" 2>/dev/null && "$@" && return 0
        sleep 0.25
    done
    return 1
}

# Waits for the program to end; fails unless it ends with status 0 within the time given (s).
expect_exit_0() {
    local seconds=$1 status
    for _ in $(seq $((seconds * 20))); do
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$PID" 2>/dev/null && { kill "$PID"; fail "trajek did not end within ${seconds} s"; }
    wait "$PID"
    status=$?
    [ "$status" -eq 0 ] || fail "trajek ended with status $status"
}
