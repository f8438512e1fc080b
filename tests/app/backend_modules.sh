#!/bin/bash
# The window and terminal backends are modules, loaded only to run on their screen: the program
# needs none of their libraries, and a headless run, --help and --version load none; a module
# that is missing, not a module, another one or from another build is one line naming the file
# and status 1 when its screen is asked for, the automatic choice goes on to the next screen, and
# the other screens still work. Run on a display (under_xvfb.sh), for the window.
# Usage: backend_modules.sh BUILD_DIR GOLDEN_CASE1_PNG WORK_DIR MODULE_DIR
# (MODULE_DIR: the modules' folder in an install, relative to its prefix)
set -u
build=$1
golden=$2
work=$3
modules=$4
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
trajek=$build/trajek
headless=(--headless --keys 'x1\n1D-8\n' --snap "$work/case1.png")

# The program's own libraries, and the sanitizers' in that build.
allowed='^(libpng16\.so\.16|libz\.so\.1|libstdc\+\+\.so\.6|libm\.so\.6|libgcc_s\.so\.1|libc\.so\.6'
allowed+='|libasan\.so\.[0-9]+|libubsan\.so\.[0-9]+)$'
needed=$(readelf -d "$trajek" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf lists no NEEDED entry of $trajek"
for library in $needed; do
    [[ $library =~ $allowed ]] || fail "the program needs $library"
done

# Every file the dynamic loader maps during a run, as LD_DEBUG=files reports it.
loaded() {
    LD_DEBUG=files timeout 20 "$@" 2>&1 >/dev/null </dev/null |
        sed -n 's/.*file=\([^ ]*\) .*/\1/p' | sort -u
}
loads_none() {
    local found
    found=$(loaded "$trajek" "$@" |
        grep -E 'trajek-(window|terminal)\.so|libSDL2|libncurses|libtinfo|libchafa|libglib|libX11|libwayland' |
        tr '\n' ' ')
    [ -z "$found" ] || fail "trajek $* loads $found"
}
loads_none "${headless[@]}"
loads_none --help
loads_none --version
cmp -s "$work/case1.png" "$golden" || fail "the headless case-1 picture differs from $golden"
# And the loader's report is what it seems: the screens do load them.
for screen in window:libSDL2 terminal:libncursesw; do
    files=$(DISPLAY= WAYLAND_DISPLAY= loaded "$trajek" "--${screen%%:*}")
    for library in "trajek-${screen%%:*}.so" "${screen#*:}"; do
        grep -q "$library" <<<"$files" || fail "trajek --${screen%%:*} does not load $library"
    done
done

# A copy of the build's program and modules, one of them spoilt.
copy=$work/bin
prepare() {
    rm -rf "$copy"
    mkdir -p "$copy"
    cp "$trajek" "$build/trajek-window.so" "$build/trajek-terminal.so" "$copy/"
}
spoil() {
    local module=$copy/trajek-$1.so other id
    case $2 in
    missing) rm "$module" ;;
    garbage) printf 'not a shared object %.0s' $(seq 20) >"$module" ;;
    other) [ "$1" = window ] && other=terminal || other=window
           cp "$build/trajek-$other.so" "$module" ;;
    foreign) id=$(grep -aoE '[0-9]+\.[0-9]+\.[0-9]+\+[0-9a-f]{16}' "$module" | head -n 1)
             LC_ALL=C sed -i "s/$id/${id%+*}+0123456789abcdef/" "$module" ;;
    esac
}
# The reason each spoilt module gives, after the module's path.
declare -A reason=(
    [missing]='cannot open shared object file: No such file or directory'
    [garbage]='invalid ELF header'
    [other]='undefined symbol: trajek_MODULE_module'
    [foreign]='built from other sources \([^)]*\+0123456789abcdef\) than the program \([^)]*\)'
)
declare -A asked=([window]='cannot open the window' [terminal]='cannot run in the terminal')
for module in window terminal; do
    for fault in missing garbage other foreign; do
        prepare
        spoil "$module" "$fault"
        path=$copy/trajek-$module.so
        [ "$fault" = missing ] && path=$work/$modules/trajek-$module.so
        timeout 20 "$copy/trajek" "--$module" </dev/null >"$work/out" 2>"$work/err"
        status=$?
        expected="trajek: ${asked[$module]}: cannot load $path: ${reason[$fault]//MODULE/$module}"
        [ "$status" -eq 1 ] || fail "$fault $module module: --$module ends with status $status"
        [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qxE "$expected" "$work/err" ||
            fail "$fault $module module: --$module says '$(cat "$work/err")', not '$expected'"
        [ -s "$work/out" ] && fail "$fault $module module: --$module writes '$(cat "$work/out")'"
        rm -f "$work/case1.png"
        timeout 20 "$copy/trajek" "${headless[@]}" </dev/null 2>"$work/err" ||
            fail "$fault $module module: the headless run fails: $(cat "$work/err")"
        cmp -s "$work/case1.png" "$golden" || fail "$fault $module module: the headless picture"
    done
done

# With the window module spoilt, the automatic choice runs in the terminal, on the display.
prepare
spoil window garbage
socket=trajek-modules-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null' EXIT
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 31 "$copy/trajek; sleep 60"
shown=""
for _ in $(seq 100); do
    shown=$(tmux -L "$socket" capture-pane -p 2>/dev/null)
    grep -q 'Program TRAJEK' <<<"$shown" && break
    sleep 0.1
done
grep -q 'Program TRAJEK' <<<"$shown" ||
    fail "with the window module spoilt, the automatic choice shows no title in the terminal: $shown"
tmux -L "$socket" kill-server 2>/dev/null

# With the terminal module spoilt, the window still opens.
prepare
spoil terminal garbage
"$copy/trajek" --window </dev/null >/dev/null 2>"$work/err" &
pid=$!
window=""
for _ in $(seq 100); do
    window=$(timeout 10 xdotool search --onlyvisible --name '^TRAJEK$' 2>/dev/null)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$window" ] || fail "with the terminal module spoilt, --window shows no window: $(cat "$work/err")"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "the program loads its modules only for their screens, and says so when one cannot be loaded"
