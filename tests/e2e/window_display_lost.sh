#!/bin/bash
# The window program's connection to the display lost, by xkill on its window or by the X server
# dying, at a prompt, in a paced drawing and in a drawing at full speed: the program ends at once
# with status 1 and one line of its own on stderr, and keeps the trace so far, whole lines after
# its header, and the report, whose line for a drawing cut off says so and agrees with the trace,
# with no other file beside them.
# Usage: window_display_lost.sh TRAJEK WORKDIR
set -u
TRAJEK=$1
WORK=$2
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

CASE4='x4\n1D-8\n.3\n0\n0\n-2.5\n.012155092\n-1.5,-1.5\n1.5,1.5\n0\n1D300\n.01\n'
# name, keys, options, seconds from the last key to the loss.
CASES=(
    "menu|x||0.5"
    "paced_drawing|x1\n1D-8\n|--pace=1|1"
    "drawing|$CASE4||0.3"
)

# Checks how the run ended: status 1, the one line on stderr, the trace a whole prefix of the
# headless one of the same keys, and the report (a line for the drawing cut off, at the trace's
# last point, none where no drawing was under way), alone in their folder.
expect_lost() {
    local name=$1 keys=$2 display=$3 out=$WORK/$1
    [ "$STATUS" -eq 1 ] || fail "$name: trajek ended with status $STATUS, not 1"
    [ "$(cat "$out.stderr")" = "trajek: lost the connection to the display $display" ] ||
        fail "$name: stderr was not the one line about the display: $(cat "$out.stderr")"
    [ "$(ls -A "$out" | tr '\n' ' ')" = "report.jsonl trace.csv " ] ||
        fail "$name: the output folder holds: $(ls -A "$out")"
    if [ "$name" = xkill_menu ]; then
        [ ! -s "$out/report.jsonl" ] || fail "$name: a report line without a drawing"
    else
        local report last_t
        report=$(cat "$out/report.jsonl")
        last_t=$(tail -n 1 "$out/trace.csv" | cut -d , -f 1)
        [ "$(wc -l <"$out/report.jsonl")" -eq 1 ] && [[ $report == *'"end":"display-lost",'* ]] ||
            fail "$name: the report has no line ending in display-lost: $report"
        [[ $report == *"\"accepted\":$(($(wc -l <"$out/trace.csv") - 2)),"* ]] &&
            [[ $report == *"\"t_end\":$last_t,"* ]] ||
            fail "$name: the report's line is not at the trace's last point ($last_t): $report"
    fi
    [ -s "$out/trace.csv" ] && [ "$(tail -c 1 "$out/trace.csv" | od -An -c | tr -d ' ')" = '\n' ] ||
        fail "$name: the trace is empty or ends in the middle of a line"
    local lines
    lines=$(wc -l <"$out/trace.csv")
    timeout 120 "$TRAJEK" --headless --keys "$keys" --max-steps="$lines" \
        --trace="$WORK/headless.csv" >/dev/null || fail "$name: the headless run failed"
    head -n "$lines" "$WORK/headless.csv" | cmp -s - "$out/trace.csv" ||
        fail "$name: the $lines lines of the trace are not those of the headless run"
    echo "$name: kept $lines lines of the trace"
    rm -f "$out/trace.csv" "$out/report.jsonl" "$WORK/headless.csv"
}

# Starts the program in a fresh folder of its own for the trace; sets PID.
start_traced() {
    local name=$1 options=$2
    rm -rf "${WORK:?}/$name"
    mkdir -p "$WORK/$name"
    # shellcheck disable=SC2086 # the options are words
    "$TRAJEK" --window --trace="$WORK/$name/trace.csv" --report="$WORK/$name/report.jsonl" \
        $options 2>"$WORK/$name.stderr" &
    PID=$!
}

for row in "${CASES[@]}"; do
    IFS='|' read -r name keys options delay <<<"$row"
    start_traced "xkill_$name" "$options"
    find_window TRAJEK
    place_window
    focus_window
    type_script "$keys"
    sleep "$delay"
    kill -0 "$PID" 2>/dev/null || fail "xkill_$name: trajek ended before its window was killed"
    x xkill -id "$WID" >/dev/null || fail "xkill_$name: xkill failed"
    await_end 10 "xkill_$name: the lost connection"
    expect_lost "xkill_$name" "$keys" "$DISPLAY"
done

# The server itself killed: a private one, without a window manager, to be killed in the middle of
# a paced drawing.
: >"$WORK/display"
Xvfb -displayfd 3 -noreset -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
SERVER=$!
trap 'kill -9 "$SERVER" 2>/dev/null' EXIT
server_ready() { [ -s "$WORK/display" ]; }
wait_for 60 "the private X server did not start" server_ready
export DISPLAY=:$(head -n 1 "$WORK/display")
start_traced server_killed --pace=1
window_shown() {
    kill -0 "$PID" 2>/dev/null || fail "server_killed: the program ended before its window appeared"
    WID=$(x xdotool search --onlyvisible --name '^TRAJEK$' 2>/dev/null | head -n 1)
    [ -n "$WID" ]
}
wait_for 30 "server_killed: no window on the private display" window_shown
timeout 10 xdotool windowfocus --sync "$WID" || fail "server_killed: the window did not get the focus"
type_script 'x1\n1D-8\n'
sleep 1
kill -9 "$SERVER"
await_end 10 "server_killed: the lost server"
expect_lost server_killed 'x1\n1D-8\n' "$DISPLAY"
echo ok
