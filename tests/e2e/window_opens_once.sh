#!/bin/bash
# The program opens exactly one window: from its start to its end, the only window of the program
# that is ever mapped (framed by the window manager) is the one it keeps, none is made again, and
# that one is neither unmapped nor destroyed before the program is told to end. The root window's
# substructure events are recorded with xev, between two marker properties set on the root.
# (GLX's probe window, which SDL makes and destroys unmapped when it loads GL, is never mapped.)
# Usage: window_opens_once.sh TRAJEK WORKDIR
set -u
TRAJEK=$1
WORK=$2
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

EVENTS=$WORK/events.log
# xev's output is line-buffered, so that each event is in the file as soon as it is recorded.
timeout 120 stdbuf -oL xev -root -event substructure -event property >"$EVENTS" 2>&1 &
WATCHER=$!
trap 'kill "$WATCHER" 2>/dev/null' EXIT

# Sets a marker property on the root until the watcher has recorded it (it may not be listening
# yet).
mark() {
    marked() { x xprop -root -f "$1" 8s -set "$1" 1 && grep -q "($1)" "$EVENTS"; }
    wait_for 10 "xev did not record the marker $1" marked "$1"
}
mark _TRAJEK_TEST_START

expected_png '' "$WORK/title.png"
start_window
expect_window_shows "$WORK/title.png" "$WORK/title_shot.png"
# A window made again would come soon after the first one.
sleep 1
mark _TRAJEK_TEST_END
press ctrl+Pause
expect_exit_0 10

# One line per event between the markers: "Create|Map|Reparent|Unmap|Destroy WINDOW [PARENT|W H]".
root=$(x xwininfo -root | awk '/Window id:/ {print $4}')
awk -v root="$root" '
    /\(_TRAJEK_TEST_START\)/ { on = 1 } /\(_TRAJEK_TEST_END\)/ { on = 0 }
    !on { next }
    /^[A-Za-z]+Notify event/ { kind = $1; next }
    kind == "CreateNotify" && /parent/ {
        gsub(/,/, ""); print "Create", $4, $7, $9; kind = "" }
    kind == "ReparentNotify" && /parent/ {
        gsub(/,/, ""); if ($6 != root) print "Reparent", $4, $6; kind = "" }
    kind == "MapNotify" && /window/ { gsub(/,/, ""); print "Map", $4; kind = "" }
    kind == "UnmapNotify" && /window/ { gsub(/,/, ""); print "Unmap", $4; kind = "" }
    kind == "DestroyNotify" && /window/ { gsub(/,/, ""); print "Destroy", $4; kind = "" }
' "$EVENTS" >"$WORK/events.txt"

# The program's own windows: X gives each client a range of ids of its own, the id's bits above
# the lower 21.
kept=$(printf '0x%x' "$WID")
client=$((WID >> 21))
while read -r kind id rest; do
    [ $((id >> 21)) -eq "$client" ] && echo "$kind $id $rest"
done <"$WORK/events.txt" >"$WORK/ours.txt"

[ -s "$WORK/ours.txt" ] || fail "xev recorded no window of the program (see $EVENTS)"
# Under a window manager a window is mapped into its frame (Reparent); without one, on the root.
shown=$(awk '$1 == "Reparent" || $1 == "Map" { print $2 }' "$WORK/ours.txt" | sort -u)
[ "$shown" = "$kept" ] ||
    fail "windows shown: $(echo "$shown" | tr '\n' ' ')- not only the one kept, $kept" \
        "(see $WORK/ours.txt)"
grep -qE "^(Unmap|Destroy) $kept\$" "$WORK/ours.txt" &&
    fail "the window kept was unmapped or destroyed while the program ran (see $WORK/ours.txt)"
made=$(awk '$1 == "Create" && $3 == 640 && $4 == 480' "$WORK/ours.txt" | wc -l)
[ "$made" -eq 1 ] || fail "$made windows of 640 x 480 were made (see $WORK/ours.txt)"
echo "ok"
