#!/bin/bash
# Runs trajek in a terminal under tmux and checks what the terminal shows, screen by screen,
# against the headless mode's text grid for the same keys; and that every way out (the answer N,
# Ctrl+C, a signal, a crash, the terminal gone) leaves the terminal as it was.
#
# usage: tmux_run.sh TRAJEK SCENARIO
# Each run has a tmux server of its own (its own socket), killed at the end.
set -euo pipefail

readonly TRAJEK=$1
readonly SCENARIO=$2
readonly SOCKET="trajek-test-$$"
WORK=$(mktemp -d)
readonly WORK
export LANG=C.UTF-8
# A braille symbol, U+2800 to U+28FF, as the bytes of its UTF-8 form.
readonly BRAILLE=$'\xe2[\xa0-\xa3][\x80-\xbf]'

cleanup() {
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($SCENARIO): $*" >&2
    echo "--- the terminal shows:" >&2
    tmux -L "$SOCKET" capture-pane -p >&2 || true
    exit 1
}

# Starts trajek in a detached terminal of WIDTH x HEIGHT, with --terminal or the OPTION given
# ("" for none), TERM set to TRAJEK_TERM and LC_ALL to TRAJEK_LOCALE where those are set; its status and the terminal modes
# before and after (without the size, which a test may change) are written to files, then the
# pane stays open for reading. The orbit is drawn in braille, or as the terminal answers when
# GRAPHICS is set empty; trajek starts DELAY seconds (0) after the pane, with the signals named in
# IGNORED ignored, through the command WRAP names, which execs its arguments, where it is set.
launch() {
    local width=$1 height=$2 option=${3---terminal} ignore=""
    if [[ -n ${IGNORED-} ]]; then
        ignore="trap \"\" $IGNORED;"
    fi
    cat >"$WORK/run.sh" <<SCRIPT
ulimit -c 0
unset DISPLAY WAYLAND_DISPLAY
stty -a | tail -n +2 >"$WORK/stty.before"
TRAJEK_TERMINAL_GRAPHICS=${GRAPHICS-braille} ${TRAJEK_TERM:+TERM=$TRAJEK_TERM} ${TRAJEK_LOCALE:+LC_ALL=$TRAJEK_LOCALE} sh -c 'echo \$\$ >"$WORK/pid"; sleep ${DELAY:-0}; $ignore exec ${WRAP-} "\$0" $option' "$TRAJEK"
echo \$? >"$WORK/status.tmp"
stty -a | tail -n +2 >"$WORK/stty.after"
mv "$WORK/status.tmp" "$WORK/status"
echo "back at the shell"
exec sleep 600
SCRIPT
    tmux -L "$SOCKET" -f /dev/null new-session -d -x "$width" -y "$height" "sh $WORK/run.sh"
}

# As launch, then waits for the first screen.
start() {
    launch "$@"
    wait_for "Program TRAJEK" || wait_for "please enlarge it" || fail "trajek did not start"
}

# The process id of trajek, as it wrote itself before becoming trajek.
trajek_pid() {
    cat "$WORK/pid"
}

# Types a key script as the headless mode reads it: \n Enter, \e Esc, \b Backspace, \l Left.
type_keys() {
    local script=$1 i ch
    for ((i = 0; i < ${#script}; ++i)); do
        ch=${script:i:1}
        if [[ $ch == '\' ]]; then
            ((++i))
            case ${script:i:1} in
            n) tmux -L "$SOCKET" send-keys Enter ;;
            # A pause after Esc, as a person makes: Esc with a key right after it is Alt+key.
            e) tmux -L "$SOCKET" send-keys Escape && sleep 0.1 ;;
            b) tmux -L "$SOCKET" send-keys BSpace ;;
            l) tmux -L "$SOCKET" send-keys Left ;;
            *) fail "unknown escape in key script" ;;
            esac
        else
            tmux -L "$SOCKET" send-keys -l "$ch"
        fi
    done
}

# Waits up to 5 s for a text to appear on the terminal.
wait_for() {
    local i
    for ((i = 0; i < 50; ++i)); do
        if tmux -L "$SOCKET" capture-pane -p | grep -qF -- "$1"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# The 80 x ROWS screen as the terminal shows it, centred in the pane, braille symbols as blanks,
# trailing blanks trimmed: the form of the headless mode's text grid.
shown_screen() {
    local rows=$1
    local lines columns
    lines=$(tmux -L "$SOCKET" display -p '#{pane_height}')
    columns=$(tmux -L "$SOCKET" display -p '#{pane_width}')
    local top=$(((lines - rows) / 2)) left=$(((columns - 80) / 2))
    tmux -L "$SOCKET" capture-pane -p -N |
        LC_ALL=C sed "s/$BRAILLE/ /g" |
        tail -n +"$((top + 1))" | head -n "$rows" |
        cut -c "$((left + 1))-$((left + 80))" |
        sed 's/ *$//'
}

# Waits up to 5 s for the terminal to show what the headless mode shows after the same keys.
expect_screen() {
    local keys=$1 rows=${2:-25} i
    "$TRAJEK" --headless --keys "$keys" --text "$WORK/expected" >/dev/null
    for ((i = 0; i < 50; ++i)); do
        if shown_screen "$rows" | cmp -s - "$WORK/expected"; then
            return 0
        fi
        sleep 0.1
    done
    shown_screen "$rows" | diff "$WORK/expected" - >&2 || true
    fail "the screen after keys '$keys' differs from the headless one"
}

# Waits up to SECONDS (5) for trajek to end with the given status, the terminal as it was before.
expect_end() {
    local status=$1 seconds=${2:-5} i
    for ((i = 0; i < seconds * 10; ++i)); do
        [[ -f $WORK/status ]] && break
        sleep 0.1
    done
    [[ -f $WORK/status ]] || fail "trajek did not end"
    [[ $(cat "$WORK/status") == "$status" ]] || fail "status $(cat "$WORK/status"), not $status"
    cmp -s "$WORK/stty.before" "$WORK/stty.after" ||
        fail "terminal modes changed: $(diff "$WORK/stty.before" "$WORK/stty.after" | tr '\n' ' ')"
    grep -qw -- '-echo' "$WORK/stty.after" && fail "echo is off"
    wait_for "back at the shell" || fail "the shell did not get the terminal back"
    # The alternate screen is left: nothing of the program's screens is on the terminal any more.
    if tmux -L "$SOCKET" capture-pane -p | grep -qE 'TRAJEK\b|Selection|Another selection|X0 ='; then
        fail "the program's screen is still shown"
    fi
    # The cursor shows again.
    [[ $(tmux -L "$SOCKET" display -p '#{cursor_flag}') == 1 ]] || fail "the cursor is hidden"
}

readonly L1_KEYS='x1\n1D-8\n'
# Case 4 up to a final time far enough away that drawing lasts well over a minute, and one that
# takes a moment.
readonly LONG_KEYS='x4\n1D-10\n.3\n0\n0\n-2.5\n.012155\n-1.5,-1.5\n1.5,1.5\n0\n1000000\n.01\n'
readonly MEDIUM_KEYS='x4\n1D-10\n.3\n0\n0\n-2.5\n.012155\n-1.5,-1.5\n1.5,1.5\n0\n3000\n.01\n'

# Checks the orbit screen: header and caption as text where the headless mode has them, and the
# trajectory in braille symbols.
expect_orbit() {
    expect_screen "$1" 30
    # The header and the caption stand from the start of the drawing; the trajectory comes on, so
    # it is waited for too, up to 5 s.
    local dots i
    for ((i = 0; i < 50; ++i)); do
        dots=$(tmux -L "$SOCKET" capture-pane -p | LC_ALL=C grep -o "$BRAILLE" | wc -l)
        ((dots > 200)) && return 0
        sleep 0.1
    done
    fail "only $dots braille symbols on the orbit screen"
}

expect_drawing() {
    type_keys "$LONG_KEYS"
    wait_for "YDOT0 = -2.5" || fail "the orbit screen did not come"
    sleep 0.5
    [[ ! -f $WORK/status ]] || fail "the drawing ended early"
}

# Waits up to 10 s for trajek (PID) to end after its terminal went away, then checks that it kept
# the trace and the report of the drawing it was making, and left nothing else.
expect_outputs_kept() {
    local pid=$1 i
    for ((i = 0; i < 100; ++i)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        echo "FAIL ($SCENARIO): trajek did not end within 10 s of its terminal going away" >&2
        exit 1
    fi
    local left report
    left=$(ls -A "$WORK/out" | tr '\n' ' ')
    [[ $left == "r.jsonl t.csv " ]] || fail "the output folder holds: $left"
    [[ $(head -n 1 "$WORK/out/t.csv") == 't,x,xdot,y,ydot' ]] || fail "t.csv is no trace"
    (($(wc -l <"$WORK/out/t.csv") > 100)) || fail "the trace has $(wc -l <"$WORK/out/t.csv") lines"
    [[ $(tail -c 1 "$WORK/out/t.csv" | od -An -c | tr -d ' ') == '\n' ]] ||
        fail "the trace ends in the middle of a line"
    report=$(cat "$WORK/out/r.jsonl")
    [[ $(wc -l <"$WORK/out/r.jsonl") == 1 && $report == *'"end":"input-closed"'* ]] ||
        fail "the report is not one line of a drawing whose input closed: $report"
}

case $SCENARIO in
screens)
    start 100 40
    expect_screen ''
    type_keys 'x'
    expect_screen 'x'
    type_keys '9\n'
    expect_screen 'x9\n'
    type_keys '1\n'
    expect_screen 'x9\n1\n'
    # The cursor stands after the prompt while the line is typed.
    [[ $(tmux -L "$SOCKET" display -p '#{cursor_flag} #{cursor_x} #{cursor_y}') == "1 12 13" ]] ||
        fail "cursor at $(tmux -L "$SOCKET" display -p '#{cursor_flag} #{cursor_x} #{cursor_y}')"
    type_keys '1D-8\n'
    expect_orbit 'x9\n1\n1D-8\n'
    [[ $(tmux -L "$SOCKET" display -p '#{cursor_flag}') == 0 ]] || fail "cursor shown on the orbit"
    type_keys 'x'
    expect_screen 'x9\n1\n1D-8\nx'
    type_keys 'n\n'
    expect_end 0
    ;;
exact_fit)
    # A terminal of exactly 80 x 30: no margin, the orbit uses every line.
    start 80 30
    type_keys "$L1_KEYS"
    expect_orbit "$L1_KEYS"
    type_keys 'xn\n'
    expect_end 0
    ;;
editing)
    # Backspace as ^? and as ^H, Left, and Esc erasing the line, at the case-4 prompts.
    start 100 40
    type_keys 'x4\n1D-8\n12\b5\n'
    tmux -L "$SOCKET" send-keys 7 C-h 8 Enter
    type_keys '3\l\l9\nabc\e.25\n'
    expect_screen 'x4\n1D-8\n12\b5\n7\b8\n3\l\l9\nabc\e.25\n'
    type_keys '\e'
    tmux -L "$SOCKET" send-keys -l -- '-1'
    expect_screen 'x4\n1D-8\n12\b5\n7\b8\n3\l\l9\nabc\e.25\n\e-1'
    tmux -L "$SOCKET" send-keys C-c
    expect_end 0
    ;;
function_keys)
    # The keys of a PC keyboard that the line editor has no use for, as tmux sends them to a
    # program that believes it runs in an xterm (End is ESC [ 4 ~ then, which xterm's terminfo
    # does not know): each one vanishes whole while a value is typed.
    TRAJEK_TERM=xterm-256color start 100 40
    type_keys 'x4\n1D-8\n12'
    for key in End Home DC IC Right Up Down PPage NPage F1 F5 F12 C-Left M-x M-Enter; do
        tmux -L "$SOCKET" send-keys "$key"
    done
    type_keys '5\n'
    expect_screen 'x4\n1D-8\n125\n'
    tmux -L "$SOCKET" send-keys C-c
    expect_end 0
    ;;
terminal_vanishes)
    # The terminal goes away under a trajek that gets no SIGHUP for it (it runs in a session of
    # its own): the end of its input ends it, at once and with status 0, as a break would.
    cat >"$WORK/trajek.sh" <<SCRIPT
echo \$\$ >"$WORK/pid"
unset DISPLAY WAYLAND_DISPLAY
TRAJEK_TERMINAL_GRAPHICS=braille exec "$TRAJEK" --terminal
SCRIPT
    cat >"$WORK/session.sh" <<SCRIPT
sh "$WORK/trajek.sh"
echo \$? >"$WORK/status.tmp"
mv "$WORK/status.tmp" "$WORK/status"
SCRIPT
    tmux -L "$SOCKET" -f /dev/null new-session -d -x 100 -y 40 "setsid -w sh $WORK/session.sh"
    wait_for "Program TRAJEK" || fail "trajek did not start"
    type_keys 'x'
    wait_for "Selection ( 1, 2, 3 or 4 )" || fail "no menu"
    tmux -L "$SOCKET" kill-server
    for ((i = 0; i < 50; ++i)); do
        [[ -f $WORK/status ]] && break
        sleep 0.1
    done
    if [[ ! -f $WORK/status ]]; then
        kill -KILL "$(trajek_pid)" 2>/dev/null || true
        echo "FAIL ($SCENARIO): trajek did not end within 5 s of its terminal going away" >&2
        exit 1
    fi
    [[ $(cat "$WORK/status") == 0 ]] || {
        echo "FAIL ($SCENARIO): status $(cat "$WORK/status"), not 0" >&2
        exit 1
    }
    ;;
screenshot)
    # Ctrl+F5 on the orbit saves the screen as the headless snapshot of the same keys, says where
    # on the terminal's last line, and leaves the screen and the dialogue as they were.
    export XDG_PICTURES_DIR=$WORK/pictures
    start 100 40
    type_keys "$L1_KEYS"
    expect_orbit "$L1_KEYS"
    tmux -L "$SOCKET" send-keys C-F5
    wait_for "saved $WORK/pictures/trajek/trajek-" || fail "no message that the screenshot was saved"
    shots=("$WORK"/pictures/trajek/trajek-*.png)
    [[ ${#shots[@]} == 1 && -f ${shots[0]} ]] || fail "not one screenshot: ${shots[*]}"
    "$TRAJEK" --headless --keys "$L1_KEYS" --snap "$WORK/expected.png" >/dev/null
    cmp -s "${shots[0]}" "$WORK/expected.png" || fail "the screenshot differs from the headless one"
    expect_orbit "$L1_KEYS"
    type_keys 'xn\n'
    expect_end 0
    ;;
family)
    # A family of case 1 drawn in the terminal: once drawn, Ctrl+F5 saves the screen as the
    # headless snapshot of the same keys and options. The first shots may come while members are
    # still being drawn, so a few are taken, each waited for.
    export XDG_PICTURES_DIR=$WORK/pictures
    start 100 40 "--terminal --family=20"
    type_keys "$L1_KEYS"
    wait_for "MEMBERS =  20" || fail "the family's row did not come"
    "$TRAJEK" --headless --keys "$L1_KEYS" --family=20 --snap "$WORK/expected.png" >/dev/null
    same=""
    for ((shot = 1; shot <= 10; ++shot)); do
        tmux -L "$SOCKET" send-keys C-F5
        for ((i = 0; i < 50; ++i)); do
            (($(ls "$WORK"/pictures/trajek/trajek-*.png 2>/dev/null | wc -l) >= shot)) && break
            sleep 0.1
        done
        latest=$(ls -t "$WORK"/pictures/trajek/trajek-*.png 2>/dev/null | head -n 1)
        [[ -n $latest ]] || fail "no screenshot saved"
        if cmp -s "$latest" "$WORK/expected.png"; then
            same=yes
            break
        fi
        sleep 0.5
    done
    [[ -n $same ]] || fail "no screenshot of the family equals the headless one"
    type_keys 'xn\n'
    expect_end 0
    ;;
asked_typed_ahead)
    # Not told how to draw, trajek asks the terminal (tmux has no pictures of its own: braille);
    # the keys typed before it started come in among the answers and are all kept.
    GRAPHICS="" DELAY=1 launch 100 40
    for ((i = 0; i < 50; ++i)); do
        [[ -s $WORK/pid ]] && break
        sleep 0.1
    done
    type_keys "$L1_KEYS"
    expect_orbit "$L1_KEYS"
    type_keys 'xn\n'
    expect_end 0
    ;;
typed_ahead)
    # Keys typed ahead wait for their turn, also through a drawing: the key that leaves the orbit
    # and the answer N, typed with the case, end the program once the drawing is done.
    start 100 40
    type_keys "${MEDIUM_KEYS}xn\\n"
    expect_end 0 60
    ;;
small)
    # Too small: one line asks for more room; keys typed meanwhile are kept; a resize carries on.
    start 70 20
    wait_for "at least 80 x 25: please enlarge it" || fail "no request for a larger terminal"
    type_keys 'x1\n'
    tmux -L "$SOCKET" resize-window -x 100 -y 40
    expect_screen 'x1\n'
    tmux -L "$SOCKET" resize-window -x 90 -y 26
    type_keys '1D-8\n'
    wait_for "at least 80 x 30 for the orbit: please enlarge it" || fail "no request for 30 lines"
    tmux -L "$SOCKET" resize-window -x 100 -y 40
    expect_orbit "$L1_KEYS"
    type_keys 'xn\n'
    expect_end 0
    ;;
not_a_terminal)
    # Standard input and output redirected: a one-line reason and a failure status.
    status=0
    message=$("$TRAJEK" --terminal </dev/null 2>&1 >/dev/null) || status=$?
    [[ $status == 1 ]] || fail "status $status, not 1"
    [[ $message == "trajek: cannot run in the terminal: standard input and output are not a terminal" ]] ||
        fail "message '$message'"
    ;;
locale_braille | locale_blocks)
    # Forced under a locale without UTF-8, a mode of symbols beyond ASCII would draw no orbit: it
    # is refused in one line before the screen starts.
    mode=${SCENARIO#locale_}
    GRAPHICS=$mode TRAJEK_LOCALE=C launch 160 40
    expect_end 1
    wait_for "trajek: cannot run in the terminal: TRAJEK_TERMINAL_GRAPHICS=$mode needs a UTF-8 locale, not ANSI_X3.4-1968 (ascii needs none)" ||
        fail "no line saying why $mode cannot be drawn"
    ;;
locale_ascii)
    # ASCII needs no UTF-8: the orbit is drawn in points.
    GRAPHICS=ascii TRAJEK_LOCALE=C start 100 40
    type_keys "$L1_KEYS"
    wait_for "X0 =  .300000161" || fail "no orbit screen"
    for ((i = 0; i < 50; ++i)); do
        dots=$(tmux -L "$SOCKET" capture-pane -p | tr -cd '*' | wc -c)
        ((dots > 200)) && break
        sleep 0.1
    done
    ((dots > 200)) || fail "only $dots points on the orbit screen"
    type_keys 'xn\n'
    expect_end 0
    ;;
automatic)
    # Without a display, trajek chooses the terminal by itself.
    start 100 40 ""
    expect_screen ''
    type_keys 'x1\n1D-8\nxn\n'
    expect_end 0
    ;;
break_menu)
    start 100 40
    type_keys 'x'
    wait_for "Selection ( 1, 2, 3 or 4 )" || fail "no menu"
    tmux -L "$SOCKET" send-keys C-c
    expect_end 0
    ;;
pause_drawing)
    # Ctrl+S holds a paced drawing where it stands and says so below the screen; Ctrl+S again
    # goes on, and the finished orbit is the one an unpaused drawing leaves. Ctrl+C in a pause
    # ends the program at once.
    # Case 1 at 0.5 s per unit takes 2.7 s: the picture an unpaused drawing leaves, first.
    start 100 40 "--terminal --pace 0.5"
    type_keys "$L1_KEYS"
    wait_for "X0 =  .300000161" || fail "no orbit screen"
    sleep 4
    tmux -L "$SOCKET" capture-pane -p >"$WORK/unpaused"
    tmux -L "$SOCKET" send-keys C-c
    expect_end 0
    tmux -L "$SOCKET" kill-server
    rm -f "$WORK/status"
    start 100 40 "--terminal --pace 0.5"
    type_keys "$L1_KEYS"
    wait_for "X0 =  .300000161" || fail "no orbit screen"
    sleep 0.8
    tmux -L "$SOCKET" send-keys C-s
    wait_for "paused: Ctrl+S goes on" || fail "Ctrl+S did not pause the drawing"
    tmux -L "$SOCKET" capture-pane -p >"$WORK/held_a"
    sleep 1.5
    tmux -L "$SOCKET" capture-pane -p >"$WORK/held_b"
    cmp -s "$WORK/held_a" "$WORK/held_b" || fail "the drawing went on while paused"
    cmp -s "$WORK/held_b" "$WORK/unpaused" && fail "the pause came after the drawing"
    tmux -L "$SOCKET" send-keys C-s
    for ((i = 0; i < 100; ++i)); do
        tmux -L "$SOCKET" capture-pane -p | cmp -s - "$WORK/unpaused" && break
        sleep 0.1
    done
    tmux -L "$SOCKET" capture-pane -p | diff "$WORK/unpaused" - >&2 ||
        fail "the resumed drawing did not end as the unpaused one within 10 s"
    type_keys "xy\\n$L1_KEYS"
    wait_for "X0 =  .300000161" || fail "no second orbit screen"
    sleep 0.5
    tmux -L "$SOCKET" send-keys C-s
    wait_for "paused: Ctrl+S goes on" || fail "Ctrl+S did not pause the second drawing"
    tmux -L "$SOCKET" send-keys C-c
    expect_end 0 2
    ;;
break_drawing)
    start 100 40
    expect_drawing
    tmux -L "$SOCKET" send-keys C-c
    expect_end 0
    ;;
break_after_paste)
    # Ctrl+C typed after a paste of 100 KB at a prompt gives the terminal back within 100 ms
    # (BREAK_BOUND_MS, for slower builds): the keys typed ahead are taken without the screen being
    # shown for each, so the break behind them is read at once and cuts them off. Timed to the
    # terminal's leaving the alternate screen, not to the status, which checks at exit may delay.
    bound_ms=${BREAK_BOUND_MS:-100}
    start 100 40
    type_keys 'x1\n'
    wait_for "convergence tolerance" || fail "no tolerance prompt"
    [[ $(tmux -L "$SOCKET" display -p '#{alternate_on}') == 1 ]] || fail "not on the alternate screen"
    head -c 100000 /dev/zero | tr '\0' 7 >"$WORK/paste"
    tmux -L "$SOCKET" load-buffer "$WORK/paste"
    tmux -L "$SOCKET" paste-buffer
    sent=$(date +%s%N)
    tmux -L "$SOCKET" send-keys C-c
    while [[ $(tmux -L "$SOCKET" display -p '#{alternate_on}') == 1 ]]; do
        (($(date +%s%N) - sent < bound_ms * 1000000)) ||
            fail "trajek did not give the terminal back within $bound_ms ms of a Ctrl+C typed after a 100 KB paste"
        sleep 0.005
    done
    expect_end 0
    ;;
sigterm_drawing)
    # A signal sent during a drawing: the drawing ends at its next point, the terminal is given
    # back, and the program dies of the signal (status 128 + SIGTERM).
    start 100 40
    expect_drawing
    kill -TERM "$(trajek_pid)"
    expect_end 143
    ;;
trace_on_terminal)
    # A trace on the terminal itself would be printed over the screen: the terminal is refused,
    # as for --trace -, whatever path leads to it.
    for trace in /dev/tty /dev/stdout /proc/self/fd/0; do
        rm -f "$WORK/status"
        launch 100 40 "--terminal --trace $trace"
        wait_for "the terminal would carry the trace (--trace $trace)" ||
            fail "no refusal of --trace $trace"
        expect_end 1
        tmux -L "$SOCKET" kill-server
    done
    ;;
pane_closed)
    # The pane closed while an orbit is drawn, traced and reported: the kernel hangs up the
    # terminal, and its SIGHUP reaches trajek through the shell that started it, which dies of
    # it. The terminal's going away ends the program as a break does: the trace (replacing an old
    # one) and the report are kept, the drawing's line saying that the input closed, and nothing
    # else is left in their folder, not even a hidden file.
    mkdir "$WORK/out"
    printf 'old\n' >"$WORK/out/t.csv"
    start 100 40 "--terminal --trace $WORK/out/t.csv --report $WORK/out/r.jsonl"
    expect_drawing
    pid=$(trajek_pid)
    tmux -L "$SOCKET" kill-server
    expect_outputs_kept "$pid"
    ;;
hangup_from_shell)
    # The same from an interactive shell, which passes the hangup on to its job as SIGHUP.
    mkdir "$WORK/out"
    printf 'old\n' >"$WORK/out/t.csv"
    printf 'PS1="ready> "\n' >"$WORK/rc"
    tmux -L "$SOCKET" -f /dev/null new-session -d -x 100 -y 40 "bash --rcfile $WORK/rc -i"
    wait_for 'ready>' || fail "no prompt of the shell"
    tmux -L "$SOCKET" send-keys -l "unset DISPLAY WAYLAND_DISPLAY; TRAJEK_TERMINAL_GRAPHICS=braille sh -c 'echo \$\$ >$WORK/pid; exec \"\$0\" --terminal --trace $WORK/out/t.csv --report $WORK/out/r.jsonl' $TRAJEK"
    tmux -L "$SOCKET" send-keys Enter
    wait_for "Program TRAJEK" || fail "trajek did not start"
    expect_drawing
    pid=$(trajek_pid)
    tmux -L "$SOCKET" kill-server
    expect_outputs_kept "$pid"
    ;;
crash_without_proc)
    # Where /proc has no descriptors to link an unnamed file through (here one that holds only the
    # link to trajek's own file, by which it finds its modules, in a mount namespace of its own),
    # the trace's stand-in is a hidden file: a crash gives the terminal back, removes the stand-in,
    # leaves the old trace as it was, and still ends the program by its own signal.
    unshare --mount --propagation private true 2>/dev/null || exit 77
    mkdir "$WORK/out"
    printf 'old\n' >"$WORK/out/t.csv"
    cat >"$WORK/no_proc.sh" <<'SCRIPT'
mount -t tmpfs none /proc && mkdir /proc/self && ln -s "$1" /proc/self/exe && exec "$@"
SCRIPT
    WRAP="unshare --mount --propagation private sh $WORK/no_proc.sh" \
        start 100 40 "--terminal --trace $WORK/out/t.csv"
    ls -A "$WORK/out" | grep -q '^\.trajek-' || fail "no hidden stand-in beside t.csv"
    # SIGILL, which no sanitizer takes over in the sanitizer build.
    kill -ILL "$(trajek_pid)"
    expect_end $((128 + $(kill -l ILL)))
    [[ $(ls -A "$WORK/out") == t.csv && $(cat "$WORK/out/t.csv") == old ]] ||
        fail "the crash left: $(ls -A "$WORK/out" | tr '\n' ' ')"
    ;;
signal_ignored)
    # A signal ignored when trajek starts (as nohup ignores SIGHUP) stays ignored.
    IGNORED=HUP start 100 40
    kill -HUP "$(trajek_pid)"
    type_keys 'x'
    wait_for "Selection ( 1, 2, 3 or 4 )" || fail "no menu after the ignored SIGHUP"
    tmux -L "$SOCKET" send-keys C-c
    expect_end 0
    ;;
signal_*)
    # Any signal that ends the process, sent to it at the menu: the terminal is given back first,
    # and the program ends as killed by that signal (status 128 + its number), not as if the user
    # had answered. SIGINT is such a signal when it comes from kill: Ctrl+C typed in the terminal
    # is a key (raw mode), and a break.
    signal=${SCENARIO#signal_}
    start 100 40
    type_keys 'x'
    wait_for "Selection ( 1, 2, 3 or 4 )" || fail "no menu"
    kill -s "$signal" "$(trajek_pid)"
    expect_end $((128 + $(kill -l "$signal")))
    ;;
*)
    fail "unknown scenario"
    ;;
esac
