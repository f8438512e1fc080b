#!/bin/bash
# Runs a window test script on a fresh virtual X display of its own, managed by openbox, so that
# windows are framed, minimised, restored and closed as on a desktop. Without Xvfb the test is
# skipped (status 77); every other tool the scripts use must be there.
# The server picks a free display number itself (-displayfd) rather than being handed one that
# looked free a moment earlier, as `xvfb-run -a` does. It never resets: by default it resets
# whenever its last client leaves, and a client that connects meanwhile (the program, while a
# script's xdotool looks for its window) cannot open the display. When the script fails, the
# server's own messages follow its output.
# Usage: under_xvfb.sh [--screen WxHxDEPTH] SCRIPT ARGS...
set -u
screen=1024x768x24
if [ "${1:-}" = "--screen" ]; then
    screen=$2
    shift 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed: skipped" >&2
    exit 77
fi

state=$(mktemp -d)
# Made before the server starts, which writes into it once it is ready.
: >"$state/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" 3>"$state/display" 2>"$state/xvfb.log" &
server=$!
wm=""
# Ends a process of ours, forcibly if it does not end within 5 s.
end_process() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
cleanup() {
    [ -n "$wm" ] && end_process "$wm"
    end_process "$server"
    rm -rf "$state"
}
trap cleanup EXIT

# The number arrives, newline-terminated, once the server accepts connections; a loaded machine
# can take seconds.
display=""
for _ in $(seq 600); do
    if [ "$(wc -l <"$state/display")" -ge 1 ]; then
        display=$(head -n 1 "$state/display")
        break
    fi
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$display" ]; then
    echo "FAIL: Xvfb did not start: $(tail -n 3 "$state/xvfb.log")" >&2
    exit 1
fi

# Without an -auth file the server lets in local clients only (no TCP) and needs no cookie; it
# lives as long as one test.
unset XAUTHORITY
export DISPLAY=":$display"

openbox >"$state/openbox.log" 2>&1 &
wm=$!
# openbox answers wmctrl as soon as it has taken the display, but on a machine where the font
# caches are not built yet it can leave the map request of the first window that follows unserved
# until some other event wakes it; SDL then waits for ever for its window to be shown. So the
# display is ready once openbox has managed a probe window of this script's own, and each try
# that is not served within 2 s maps one more, which wakes it. A loaded machine (the sanitizer
# build's tests run in parallel) can take seconds here.
probe_managed() { timeout 10 wmctrl -l 2>/dev/null | grep -q " trajek-wm-probe\$"; }
managed=""
until=$((SECONDS + 60))
while [ -z "$managed" ] && [ "$SECONDS" -lt "$until" ]; do
    kill -0 "$wm" 2>/dev/null || break
    xev -name trajek-wm-probe -geometry 16x16 >/dev/null 2>&1 &
    probe=$!
    for _ in $(seq 20); do
        probe_managed && managed=yes && break
        sleep 0.1
    done
    end_process "$probe"
done
if [ -z "$managed" ]; then
    echo "FAIL: the window manager did not start managing windows: $(tail -n 3 "$state/openbox.log")" >&2
    exit 1
fi

"$@"
status=$?
if [ "$status" -ne 0 ]; then
    echo "(the script ran on display $DISPLAY; the server said:)" >&2
    tail -n 20 "$state/xvfb.log" >&2
    echo "(the window manager said:)" >&2
    tail -n 10 "$state/openbox.log" >&2
fi
exit "$status"
