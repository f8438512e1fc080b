#!/bin/bash
# Renders a manual page (roff, or gzipped roff) as man shows it, with every warning of groff on;
# fails when the formatter says anything at all, or when a section of a good page is missing.
# Usage: manual_renders.sh PAGE
set -u
page=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if ! MANWIDTH=80 timeout 60 man --warnings=w -l "$page" >"$out/page.txt" 2>"$out/man.err"; then
    echo "FAIL: man -l $page failed: $(cat "$out/man.err")" >&2
    exit 1
fi
if [ -s "$out/man.err" ]; then
    echo "FAIL: man -l $page warned:" >&2
    cat "$out/man.err" >&2
    exit 1
fi
zcat -f "$page" | timeout 60 groff -man -ww -z 2>"$out/groff.err"
if [ -s "$out/groff.err" ]; then
    echo "FAIL: groff -man -ww warned:" >&2
    cat "$out/groff.err" >&2
    exit 1
fi
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES; do
    if ! grep -qx "$section" "$out/page.txt"; then
        echo "FAIL: the page has no section $section" >&2
        exit 1
    fi
done
# Every option the program takes is described.
for option in --window --terminal --headless --keys --snap --text --trace --max-steps --pace \
    --fullscreen --help --version; do
    if ! grep -q -- "^       $option\b\|^       .*, $option\b" "$out/page.txt"; then
        echo "FAIL: the page does not describe $option" >&2
        exit 1
    fi
done
echo "manual page renders without warnings"
