#!/bin/bash
# The terminal program's CPU use while it draws case 1 at 10 s per time unit, in braille under
# tmux: the process's CPU time over 5 s of the drawing.
# Usage: bench/terminal/pace_cpu.sh [TRAJEK]   (default: build/release/trajek)
set -u
here=$(cd "$(dirname "$0")" && pwd)
trajek=$(realpath "${1:-$here/../../build/release/trajek}")
[ -x "$trajek" ] || { echo "no program at $trajek: build it first" >&2; exit 1; }
socket="trajek-pace-$$"
work=$(mktemp -d)
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 40 \
    "sh -c 'echo \$\$ >$work/pid; TRAJEK_TERMINAL_GRAPHICS=braille DISPLAY= exec $trajek --terminal --pace 10'"
for _ in $(seq 50); do
    tmux -L "$socket" capture-pane -p | grep -q "Program TRAJEK" && break
    sleep 0.1
done
pid=$(cat "$work/pid")
for keys in x 1 Enter 1D-8 Enter; do
    tmux -L "$socket" send-keys "$keys"
done
sleep 1
# Nanoseconds the process has spent on a CPU (the scheduler's count, finer than clock ticks).
cpu_ns() { awk '{print $1}' "/proc/$pid/schedstat"; }
start=$(cpu_ns)
sleep 5
end=$(cpu_ns)
tmux -L "$socket" capture-pane -p | grep -q "X0 =" || { echo "the orbit screen is not shown" >&2; exit 1; }
awk -v ns=$((end - start)) 'BEGIN { printf "CPU while drawing at 10 s per unit: %.2f %% of a core\n", ns / 5e9 * 100 }'
