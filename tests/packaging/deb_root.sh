#!/bin/bash
# Builds the .deb, makes a clean Debian 12 root (debootstrap minbase) from the package mirror
# that this machine's own apt sources name, installs the package there with its dependencies and
# man-db, and runs it: --version, a headless snapshot equal to the golden picture, the window and
# terminal modules, and man. Before that, lintian --pedantic finds no error or warning in it.
# Prints what it measured: the package's size, its installed size, what installing it with its
# dependencies added to the root, and the time each step took.
# Needs root (debootstrap, chroot, mount); skipped (77) without it or without debootstrap.
# Usage: deb_root.sh BUILD_DIR GOLDEN_CASE1_PNG WORK_DIR
set -u
build=$1
golden=$2
WORK=$3
source "$(dirname "${BASH_SOURCE[0]}")/debian_root.sh"
need_root_and_debootstrap
rm -rf "$WORK"
mkdir -p "$WORK"
work=$WORK

started=$(date +%s.%N)
# The package, from the build as it stands.
timeout 300 cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
deb=$(ls "$work"/package/trajek_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb: $(tail -n 20 "$work/cpack.log")"
version=$(dpkg-deb -f "$deb" Version)
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the package has no maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libpng16 libncursesw6 libchafa0; do
    grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
# Informational tags (-I) are listed for whoever reads the log; errors and warnings are faults.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/packages-test.txt)"
timeout 300 lintian --pedantic -I "$deb" >"$work/lintian.log" 2>&1
grep -E '^[EW]: ' "$work/lintian.log" >&2 && fail "lintian --pedantic reported the lines above"

make_root
root=$ROOT
cp "$deb" "$root/tmp/"

step=$(date +%s.%N)
in_root 600 apt-get update -qq >"$work/apt.log" 2>&1 || fail "apt-get update in the root failed: $(tail -n 20 "$work/apt.log")"
in_root 60 apt-get clean
root_before_kib=$(du -sxk "$root" | cut -f1)
in_root 900 sh -c "cd /tmp && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends ./$(basename "$deb") man-db" \
    >>"$work/apt.log" 2>&1 || fail "installing the package in the root failed: $(tail -n 20 "$work/apt.log")"
install_s=$(elapsed "$step")
# What the installed packages take, without the downloaded archives.
in_root 60 apt-get clean
root_after_kib=$(du -sxk "$root" | cut -f1)
in_root 30 dpkg-query -W -f='${Status}\n' trajek | grep -q 'install ok installed' || fail "dpkg does not list trajek as installed"

got=$(in_root 30 trajek --version | head -n 1)
[ "$got" = "trajek $version" ] || fail "trajek --version in the root says '$got', not 'trajek $version'"

# No display, no terminal: the headless mode draws the orbit about L1 exactly as here.
in_root 60 trajek --headless --keys 'x1\n1D-8\n' --snap /tmp/l1.png </dev/null >"$work/snap.log" 2>&1 ||
    fail "the headless snapshot failed in the root: $(cat "$work/snap.log")"
cmp "$root/tmp/l1.png" "$golden" >/dev/null || fail "the snapshot made in the root differs from $golden"

# The modules are where the program looks: a screen that cannot be had says why, not that its
# module is missing.
for screen in window terminal; do
    said=$(in_root 30 trajek "--$screen" </dev/null 2>&1)
    [ $? -eq 1 ] && ! grep -q 'cannot load' <<<"$said" || fail "trajek --$screen in the root says '$said'"
done

in_root 30 man -w trajek >"$work/man-w.txt" 2>&1 || fail "man does not find the page: $(cat "$work/man-w.txt")"
in_root 60 env MANPAGER=cat MANWIDTH=80 man trajek >"$work/man.txt" 2>"$work/man.err" ||
    fail "man trajek failed: $(cat "$work/man.err")"
grep -q '^TRAJEK(1)' "$work/man.txt" || fail "man trajek did not show the page: $(head -n 5 "$work/man.txt")"
grep -q -- '--headless' "$work/man.txt" || fail "the page man shows lacks the options"

package_bytes=$(stat -c %s "$deb")
installed_kib=$(dpkg-deb -f "$deb" Installed-Size)
added_mib=$(awk -v a="$root_after_kib" -v b="$root_before_kib" 'BEGIN { printf "%.0f", (a - b) / 1024 }')
total_s=$(elapsed "$started")
{
    echo "package $(basename "$deb"): $package_bytes bytes, installed size $installed_kib KiB"
    echo "depends: $depends"
    echo "installing it with its dependencies and man-db added $added_mib MiB to a minbase root" \
        "($(grep -o '[0-9]* newly installed' "$work/apt.log"); apt: $(grep -o 'Need to get .*' "$work/apt.log"))"
    echo "time: debootstrap ${DEBOOTSTRAP_S} s, apt-get install ${install_s} s, whole test ${total_s} s"
} | tee "$work/measured.txt"
echo "the package installs and runs in a clean Debian 12 root"
