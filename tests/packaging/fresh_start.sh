#!/bin/bash
# The README's first command on a fresh Debian 12 machine: in a clean minbase root, with a copy
# of the source tree, `bash scripts/start.sh` installs what the program needs, builds it and
# starts it; none of the test tools is installed on the way. Then the README's install command
# and its examples work as written.
# Needs root (debootstrap, chroot, mount); skipped (77) without it or without debootstrap.
# Usage: fresh_start.sh SOURCE_DIR GOLDEN_CASE1_PNG VERSION WORK_DIR
set -u
source_dir=$1
golden=$2
version=$3
WORK=$4
source "$(dirname "${BASH_SOURCE[0]}")/debian_root.sh"
need_root_and_debootstrap
rm -rf "$WORK"
mkdir -p "$WORK"
started=$(date +%s.%N)

make_root
mkdir -p "$ROOT/src/trajek"
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$ROOT/src/trajek" -xf - ||
    fail "cannot copy the source tree into the root"

# The build shares the machine with other tests: a few jobs are enough.
step=$(date +%s.%N)
in_root 1500 env CMAKE_BUILD_PARALLEL_LEVEL=4 bash /src/trajek/scripts/start.sh --version \
    >"$WORK/start.log" 2>&1 || fail "scripts/start.sh failed: $(tail -n 30 "$WORK/start.log")"
start_s=$(elapsed "$step")
grep -qx "trajek $version" "$WORK/start.log" ||
    fail "scripts/start.sh did not start the program: $(tail -n 5 "$WORK/start.log")"

# Nothing that only the tests need came along: of the test list, what the run list does not bring
# by its own dependencies (build-essential brings dpkg-dev, for one).
grep -v -E '^\s*(#|$)' "$source_dir/scripts/packages-run.txt" >"$WORK/run.txt"
in_root 60 apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances $(cat "$WORK/run.txt") 2>/dev/null |
    sed -n 's/^ *\(Pre\)\{0,1\}Depends: <\{0,1\}\([^ >]*\)>\{0,1\}$/\2/p; /^[a-z0-9]/p' |
    sed 's/:any$//' | sort -u >"$WORK/run-closure.txt"
grep -v -E '^\s*(#|$)' "$source_dir/scripts/packages-test.txt" | sort -u |
    comm -23 - "$WORK/run-closure.txt" >"$WORK/test-only.txt"
in_root 60 dpkg-query -W -f='${Package} ${Status}\n' >"$WORK/installed.txt" 2>/dev/null
while read -r pkg; do
    if grep -q "^$pkg install ok installed" "$WORK/installed.txt"; then
        fail "scripts/start.sh installed $pkg, which only the tests need"
    fi
done <"$WORK/test-only.txt"
in_root 60 apt-get clean
root_kib=$(du -sxk "$ROOT" | cut -f1)

# The README's install command, then its examples as written.
in_root 300 cmake --install /src/trajek/build/app >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 20 "$WORK/install.log")"
# The installed program finds its modules: a screen that cannot be had says why, not that its
# module is missing.
for screen in window terminal; do
    said=$(in_root 30 trajek "--$screen" </dev/null 2>&1)
    [ $? -eq 1 ] && ! grep -q 'cannot load' <<<"$said" || fail "the installed trajek --$screen says '$said'"
done
in_root 60 sh -c "cd /tmp && trajek --headless --keys 'x1\n1D-8\n' --snap l1.png" >"$WORK/example.log" 2>&1 ||
    fail "the README's snapshot example failed: $(cat "$WORK/example.log")"
cmp -s "$ROOT/tmp/l1.png" "$golden" || fail "the README's snapshot example drew another picture than $golden"
in_root 60 sh -c "cd /tmp && trajek --headless --keys 'x' --text -" >"$WORK/menu.txt" 2>&1 ||
    fail "the README's text example failed: $(cat "$WORK/menu.txt")"
grep -q 'Main Menu' "$WORK/menu.txt" || fail "the README's text example did not show the menu"
in_root 60 sh -c "cd /tmp && trajek --headless --keys 'x1\n1D-8\n' --trace l1.csv" >"$WORK/trace.log" 2>&1 ||
    fail "the README's trace example failed: $(cat "$WORK/trace.log")"
[ "$(head -n 1 "$ROOT/tmp/l1.csv")" = "t,x,xdot,y,ydot" ] || fail "the README's trace example wrote no CSV"

{
    echo "scripts/start.sh on a fresh root: $(grep -c ' install ok installed' "$WORK/installed.txt") packages, $((root_kib / 1024)) MiB in all"
    echo "time: debootstrap ${DEBOOTSTRAP_S} s, scripts/start.sh ${start_s} s, whole test $(elapsed "$started") s"
} | tee "$WORK/measured.txt"
echo "the README's first command builds and starts the program on a fresh Debian 12 root"
