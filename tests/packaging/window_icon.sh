#!/bin/bash
# The window carries the program's icon: its _NET_WM_ICON property holds, pixel for pixel, the
# 64 x 64 icon that the build installs. Run by tests/e2e/under_xvfb.sh.
# Usage: window_icon.sh TRAJEK ICON_64.png WORK
set -u
TRAJEK=$1
icon=$2
WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/window_lib.sh"

"$TRAJEK" --window &
PID=$!
trap 'kill -TERM "$PID" 2>/dev/null; wait "$PID" 2>/dev/null' EXIT
find_window TRAJEK

# _NET_WM_ICON is CARDINALs: width, height, then one 0xAARRGGBB per pixel, row by row. The
# window shows before its icon is drawn, so the property may come a little later.
for _ in $(seq 100); do
    timeout 10 xprop -notype -id "$WID" 32c _NET_WM_ICON >"$WORK/property.txt" 2>&1 &&
        grep -q '^_NET_WM_ICON = ' "$WORK/property.txt" && break
    kill -0 "$PID" 2>/dev/null || fail "the program ended before its window had an icon"
    sleep 0.1
done
grep -q '^_NET_WM_ICON = ' "$WORK/property.txt" ||
    fail "the window got no icon within 10 s: $(head -c 200 "$WORK/property.txt")"
sed -e 's/^_NET_WM_ICON = //' -e 's/, /\n/g' "$WORK/property.txt" >"$WORK/shown.txt"
[ "$(head -n 2 "$WORK/shown.txt" | tr '\n' ' ')" = "64 64 " ] ||
    fail "the window's icon is not 64 x 64: $(head -c 200 "$WORK/property.txt")"
timeout 30 convert "$icon" -depth 8 rgba:- | od -An -v -tu1 -w4 |
    awk '{ printf "%.0f\n", (($4 * 256 + $1) * 256 + $2) * 256 + $3 }' >"$WORK/pixels.txt"
{ printf '64\n64\n'; cat "$WORK/pixels.txt"; } >"$WORK/expected.txt"
cmp -s "$WORK/expected.txt" "$WORK/shown.txt" ||
    fail "the window's icon differs from $icon in $(diff "$WORK/expected.txt" "$WORK/shown.txt" | grep -c '^<') pixels"
echo "the window shows the installed 64 x 64 icon"
