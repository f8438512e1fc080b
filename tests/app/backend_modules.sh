#!/bin/bash
# The window and terminal backends are modules, loaded only to run on their screen: the program
# needs none of their libraries, and a headless run, --help and --version load none. A module is
# loaded only when it is one built with the program and lies where only root or the runner could
# have put it: a module that is missing, not a module, cut short, another one, built from changed
# sources, not a regular file, or on a path another user owns or can write is one line naming the
# file and status 1 when its screen is asked for, none of its code runs (a module whose code
# leaves a mark when it runs), the automatic choice goes on to the next screen, and the other
# screens still work. The modules take the program's own layers rather than carrying copies.
# Run on a display (under_xvfb.sh), for the window, and as root, for the files of another user.
# Usage: backend_modules.sh BUILD_DIR GOLDEN_CASE1_PNG WORK_DIR MODULE_DIR CHANGED_WINDOW_MODULE
# (MODULE_DIR: the modules' folder in an install, relative to its prefix; CHANGED_WINDOW_MODULE:
# the window module built with one more source, whose code leaves a file at $TRAJEK_TEST_MARK)
set -u
umask 022
build=$1
golden=$2
work=$3
modules=$4
changed=$5
rm -rf "$work"
mkdir -p "$work"
chmod 755 "$work"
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
# And the loader's report is what it seems: the screens do load them, each through the
# descriptor the program checked it by.
for screen in window:libSDL2 terminal:libncursesw; do
    files=$(DISPLAY= WAYLAND_DISPLAY= loaded "$trajek" "--${screen%%:*}")
    for library in '^/proc/self/fd/[0-9]+$' "${screen#*:}"; do
        grep -qE "$library" <<<"$files" || fail "trajek --${screen%%:*} does not load $library"
    done
done

# One home for the process state: the program's. The modules define none of it and take the
# functions that keep it from the program, which exports them.
for module in window terminal; do
    own=$(nm -C "$build/trajek-$module.so" | grep -E ' [bBdD] (screen::termination_signals|output::)')
    [ -z "$own" ] || fail "trajek-$module.so carries its own process state: $own"
done
exported=$(nm -DC --defined-only "$trajek")
for function in 'screen::termination_signals::watch()' 'output::closed_at_start(int)'; do
    grep -qF " $function" <<<"$exported" || fail "trajek does not export $function to its modules"
done


mark=$work/mark
# Whether a window named TRAJEK shows within 10 s; the program is ended either way.
window_opens() {
    "$@" </dev/null >/dev/null 2>"$work/window-err" &
    local pid=$! window="" _
    for _ in $(seq 100); do
        window=$(timeout 10 xdotool search --onlyvisible --name '^TRAJEK$' 2>/dev/null)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ -n "$window" ]
}
# Whether the automatic choice shows the title in a terminal of 80 x 31 within 10 s.
socket=trajek-modules-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null' EXIT
terminal_shows_title() {
    local shown="" _
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 31 \
        "TRAJEK_TEST_MARK='$mark' '$1'; sleep 60"
    for _ in $(seq 100); do
        shown=$(tmux -L "$socket" capture-pane -p 2>/dev/null)
        grep -q 'Program TRAJEK' <<<"$shown" && break
        sleep 0.1
    done
    tmux -L "$socket" kill-server 2>/dev/null
    grep -q 'Program TRAJEK' <<<"$shown"
}

# A copy of the build's program and modules, one of them spoilt.
copy=$work/bin
prepare() {
    chmod -R u+w "$work/open" 2>/dev/null
    rm -rf "$copy" "$work/open" "$work/lib" "$mark"
    mkdir -p "$copy"
    cp "$trajek" "$build/trajek-window.so" "$build/trajek-terminal.so" "$copy/"
}
# spoil MODULE FAULT: spoils the copy's module; sets path (the file the line names) and reason
# (what it says of it, a regular expression).
spoil() {
    local module=$copy/trajek-$1.so other
    path=$module
    case $2 in
    missing) rm "$module"
             path=$work/$modules/trajek-$1.so
             reason='cannot open shared object file: No such file or directory' ;;
    garbage) printf 'not a shared object %.0s' $(seq 20) >"$module"
             reason='invalid ELF header' ;;
    other) [ "$1" = window ] && other=terminal || other=window
           cp "$build/trajek-$other.so" "$module"
           reason='not a module built with this program \(its SHA-256 differs\)' ;;
    changed) cp "$changed" "$module"
             reason='not a module built with this program \(its SHA-256 differs\)' ;;
    cut-*) local length=${2#cut-}
           [ "$length" = last ] && length=$(($(stat -c %s "$module") - 1))
           head -c "$length" "$build/trajek-$1.so" >"$module"
           reason="cut short at $length bytes" ;;
    fifo) rm "$module"
          mkfifo "$module"
          reason='not a regular file' ;;
    socket) rm "$module"
            python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$module"
            reason='not a regular file' ;;
    device) rm "$module"
            mknod "$module" c 1 3
            reason='not a regular file' ;;
    folder-writable) chmod o+w "$copy"
                     reason="$copy can be written by others than its owner" ;;
    # A folder anyone may write to, with its sticky bit, and a module or a link another user put
    # in it.
    sticky-planted) chmod 1777 "$copy"
                    chown nobody "$module"
                    reason="$module belongs to user $(id -u nobody), neither root nor the one running the program" ;;
    sticky-link) chmod 1777 "$copy"
                 rm "$module"
                 ln -s "$build/trajek-$1.so" "$module"
                 chown -h nobody "$module"
                 reason="$module belongs to user $(id -u nobody), neither root nor the one running the program" ;;
    file-writable) chmod g+w "$module"
                   reason="$module can be written by others than its owner" ;;
    folder-owned) chown nobody "$copy"
                  reason="$copy belongs to user $(id -u nobody), neither root nor the one running the program" ;;
    file-owned) chown nobody "$module"
                reason="$module belongs to user $(id -u nobody), neither root nor the one running the program" ;;
    # A link in a trusted folder to a module in a folder anyone can write to.
    link-to-open) mkdir -m 1777 "$work/open"
                  cp "$changed" "$work/open/trajek-$1.so"
                  chown nobody "$work/open/trajek-$1.so"
                  ln -sf "../open/trajek-$1.so" "$module"
                  reason="$work/open/trajek-$1.so belongs to user $(id -u nobody), neither root nor the one running the program" ;;
    # The program alone, its install's module folder and the module in it another user's.
    install-owned) rm "$module"
                   path=$work/$modules/trajek-$1.so
                   mkdir -p "${path%/*}"
                   cp "$changed" "$path"
                   chown -R nobody "$work/lib"
                   reason="$work/lib belongs to user $(id -u nobody), neither root nor the one running the program" ;;
    esac
}
faults=(missing garbage other changed cut-64 cut-1000 cut-20000 cut-last fifo socket device
        folder-writable sticky-planted sticky-link file-writable folder-owned file-owned link-to-open
        install-owned)
declare -A asked=([window]='cannot open the window' [terminal]='cannot run in the terminal')
for module in window terminal; do
    for fault in "${faults[@]}"; do
        prepare
        spoil "$module" "$fault"
        what="$fault $module module"
        expected="trajek: ${asked[$module]}: cannot load $path: $reason"
        TRAJEK_TEST_MARK=$mark timeout 20 "$copy/trajek" "--$module" </dev/null >"$work/out" 2>"$work/err"
        status=$?
        [ "$status" -eq 1 ] || fail "$what: --$module ends with status $status"
        [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qxE "$expected" "$work/err" ||
            fail "$what: --$module says '$(cat "$work/err")', not '$expected'"
        [ -s "$work/out" ] && fail "$what: --$module writes '$(cat "$work/out")'"
        [ -e "$mark" ] && fail "$what: the refused module's code ran ($(cat "$mark"))"
        rm -f "$work/case1.png" "$mark"
        timeout 20 "$copy/trajek" "${headless[@]}" </dev/null 2>"$work/err" ||
            fail "$what: the headless run fails: $(cat "$work/err")"
        cmp -s "$work/case1.png" "$golden" || fail "$what: the headless picture"
        # The automatic choice goes on to the next screen (which a folder both modules share
        # cannot give).
        if [[ $fault == folder-* ]]; then
            :
        elif [ "$module" = window ]; then
            TRAJEK_TEST_MARK=$mark DISPLAY= WAYLAND_DISPLAY= timeout 20 "$copy/trajek" \
                </dev/null >/dev/null 2>"$work/err"
            expected="trajek: no display \\(cannot load $path: $reason\\) and no terminal .*"
            grep -qxE "$expected" "$work/err" ||
                fail "$what: the automatic choice says '$(cat "$work/err")', not '$expected'"
            terminal_shows_title "$copy/trajek" ||
                fail "$what: the automatic choice shows no title in the terminal"
        else
            window_opens "$copy/trajek" --window ||
                fail "$what: --window shows no window: $(cat "$work/window-err")"
        fi
        [ -e "$mark" ] && fail "$what: the refused module's code ran on the next screen"
    done
done

# A module reached through a link in a trusted folder, to a trusted one, is the module.
prepare
mkdir "$work/lib"
mv "$copy/trajek-window.so" "$work/lib/"
ln -s ../lib/trajek-window.so "$copy/trajek-window.so"
window_opens "$copy/trajek" --window ||
    fail "through a trusted link, --window shows no window: $(cat "$work/window-err")"

# Below a folder anyone may write to that has its sticky bit (as /tmp), the program's own folder
# and modules, root's or the runner's, are trusted.
prepare
below_sticky=$work/sticky
rm -rf "$below_sticky"
mkdir -m 1777 "$below_sticky"
mkdir "$below_sticky/program"
cp "$copy"/* "$below_sticky/program/"
window_opens "$below_sticky/program/trajek" --window ||
    fail "below a sticky folder, --window shows no window: $(cat "$work/window-err")"

# The loader is given the file checked, not a name it would expand: in a folder named $PLATFORM,
# the program loads its own module and not the one in the folder the name would stand for.
prepare
platform=$work/'$PLATFORM'
rm -rf "$platform" "$work/x86_64"
mkdir -p "$platform" "$work/x86_64"
cp "$copy"/* "$platform/"
cp "$changed" "$work/x86_64/trajek-window.so"
TRAJEK_TEST_MARK=$mark DISPLAY= WAYLAND_DISPLAY= timeout 20 "$platform/trajek" --window \
    </dev/null >/dev/null 2>"$work/err"
grep -qx 'trajek: cannot open the window: no display available .*' "$work/err" ||
    fail "in a folder named \$PLATFORM, --window without a display says '$(cat "$work/err")'"
[ -e "$mark" ] && fail "in a folder named \$PLATFORM, the module of $work/x86_64 ran"
window_opens "$platform/trajek" --window ||
    fail "in a folder named \$PLATFORM, --window shows no window: $(cat "$work/window-err")"
rm -f "$mark"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "the program loads only its own modules, from where only root or the runner could put them, and only for their screens"
