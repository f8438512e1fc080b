#!/bin/bash
# Installs a build into a fresh prefix and checks the tree: the program runs from there, with
# its window and terminal modules, and the manual page, desktop entry, icons, AppStream
# metainfo, licences and changelog are where desktops and man look for them and pass their
# validators.
# Usage: install_tree.sh BUILD_DIR WORK_DIR VERSION MODULE_DIR
set -u
build=$1
work=$2
version=$3
modules=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! timeout 120 cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    echo "FAIL: cmake --install failed:" >&2
    cat "$work/install.log" >&2
    exit 1
fi

app=org.trajek.trajek
expected=(
    bin/trajek
    "$modules/trajek-window.so"
    "$modules/trajek-terminal.so"
    share/man/man1/trajek.1.gz
    "share/applications/$app.desktop"
    "share/metainfo/$app.metainfo.xml"
    share/icons/hicolor/scalable/apps/trajek.svg
    share/doc/trajek/copyright
    share/doc/trajek/changelog.gz
)
for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/trajek.png")
done
for file in "${expected[@]}"; do
    [ -s "$prefix/$file" ] || fail "$file is not installed"
done
# Nothing else: a stray file in a package is as much a fault as a missing one.
(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$work/installed.txt"
printf '%s\n' "${expected[@]}" | sort >"$work/expected.txt"
if ! diff -u "$work/expected.txt" "$work/installed.txt" >"$work/tree.diff"; then
    fail "the installed tree differs from the expected one:"
    cat "$work/tree.diff" >&2
fi

[ -x "$prefix/bin/trajek" ] || fail "bin/trajek is not executable"
got=$(timeout 10 "$prefix/bin/trajek" --version | head -n 1)
[ "$got" = "trajek $version" ] || fail "the installed trajek --version says '$got'"

# Each PNG is the size its folder names: the width and height are big-endian at bytes 16 to 23.
for size in 16 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/trajek.png
    [ -s "$png" ] || continue
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done
svg=$prefix/share/icons/hicolor/scalable/apps/trajek.svg
grep -q '<polyline' "$svg" || fail "the SVG icon has no orbit"
timeout 30 xmllint --noout "$svg" 2>"$work/svg.err" || fail "the SVG icon is not well-formed: $(cat "$work/svg.err")"

desktop=$prefix/share/applications/$app.desktop
if ! timeout 30 desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1; then
    fail "desktop-file-validate: $(cat "$work/desktop.log")"
fi
# Hints (such as two main categories, Education and Science, which are both wanted) are advice;
# errors and warnings are faults.
if grep -E ': (error|warning):' "$work/desktop.log" >&2; then
    fail "desktop-file-validate reported the lines above"
fi
grep -qx 'Terminal=false' "$desktop" || fail "the desktop entry does not say Terminal=false"
grep -qx 'Categories=Education;Science;Astronomy;' "$desktop" || fail "the desktop entry's categories"
grep -qx 'Icon=trajek' "$desktop" || fail "the desktop entry names another icon"

metainfo=$prefix/share/metainfo/$app.metainfo.xml
if ! timeout 60 appstreamcli validate --no-net --pedantic "$metainfo" >"$work/metainfo.log" 2>&1; then
    fail "appstreamcli validate: $(cat "$work/metainfo.log")"
fi
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo names another release than $version"
grep -q '<screenshot' "$metainfo" || fail "the metainfo has no screenshot"

"$here/manual_renders.sh" "$prefix/share/man/man1/trajek.1.gz" >/dev/null || fail "the installed manual page"
MANPATH=$prefix/share/man timeout 30 man -w trajek >"$work/man-w.txt" 2>&1 || fail "man does not find the installed page: $(cat "$work/man-w.txt")"

# The licences only in copyright: the program's whole, and the font's notice.
copyright=$prefix/share/doc/trajek/copyright
grep -qF "$(cat "$here/../../LICENSE")" "$copyright" || fail "doc/trajek/copyright lacks the LICENSE"
grep -qF 'Dmitry Bolkhovityanov' "$copyright" || fail "doc/trajek/copyright lacks the font's notice"
# The changelog's latest entry is this version's.
latest=$(zcat "$prefix/share/doc/trajek/changelog.gz" | head -n 1)
[ "$latest" = "trajek ($version) unstable; urgency=medium" ] ||
    fail "the changelog's latest entry is '$latest', not version $version's"

# The installed program loads its modules from there: a screen that cannot be had says why,
# not that its module is missing.
for screen in window terminal; do
    said=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$prefix/bin/trajek" "--$screen" </dev/null 2>&1)
    [ $? -eq 1 ] && ! grep -q 'cannot load' <<<"$said" ||
        fail "the installed trajek --$screen says '$said'"
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "install tree complete; desktop-file-validate, appstreamcli validate --no-net and man -l pass"
