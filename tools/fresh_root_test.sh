#!/usr/bin/env bash
# Runs the README's test command as a new machine would: in a fresh Debian 12 root
# (debootstrap minbase, from the mirror this machine's apt uses, then given this machine's apt
# sources), on a clone of this checkout's HEAD, as root with CI=true. Runs it RUNS times, each on a fresh clone in the same root (the first
# run installs the packages), and prints each run's status and duration; the logs stay in
# ROOT/runs/. Needs root and debootstrap.
# The suite needs the network (npm, Debian's source pool, the clean roots of the packaging
# tests), so the chroot shares the host's, and with it the abstract sockets through which X
# clients reach a display, while the lock files by which Xvfb picks a free display number stay
# outside. The suite's X servers pick their display with -displayfd, which passes over a display
# whose socket is taken, abstract ones included, so X servers on the host and in the root keep
# apart (one on the host started on a fixed display taken by the root's would fail to start).
# Usage: tools/fresh_root_test.sh ROOT [RUNS] [PRESET | ci]   (ci: all of .ci/run instead)
set -euo pipefail
root=$(realpath -m "$1")
runs=${2:-1}
preset=${3:-release}
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ ! -x "$root/usr/bin/apt-get" ]; then
    mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Identifier: Packages' 'Release: bookworm' |
        head -n 1)
    [ -n "$mirror" ] || { echo "no bookworm mirror in this machine's apt sources" >&2; exit 1; }
    apt-get indextargets --format '$(RELEASE)' 'Identifier: Packages' | grep -qx 'bookworm-security' ||
        { echo "no bookworm-security archive in this machine's apt sources" >&2; exit 1; }
    debootstrap --variant=minbase bookworm "$root" "$mirror"
    # debootstrap's root knows bookworm's main archive alone; a real Debian 12 machine also has
    # its updates and security archives (whose firefox-esr is the one the page tests can drive).
    # The root is given the sources this machine's apt reads, as they are here.
    rm -f "$root/etc/apt/sources.list"
    [ ! -f /etc/apt/sources.list ] || cp /etc/apt/sources.list "$root/etc/apt/"
    for sources in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ ! -f "$sources" ] || cp "$sources" "$root/etc/apt/sources.list.d/"
    done
fi

mounted=()
unmount() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; --i)); do
        umount -l "${mounted[i]}" || true
    done
}
trap unmount EXIT
for fs in proc sys dev dev/pts dev/shm; do
    mkdir -p "$root/$fs"
    mountpoint -q "$root/$fs" || { mount --bind "/$fs" "$root/$fs" && mounted+=("$root/$fs"); }
done
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# Where this machine reaches the network through a proxy of its own, the certificates node must
# trust for it are handed in, as a new machine of this kind has them.
extra_ca=()
if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
    cp "$NODE_EXTRA_CA_CERTS" "$root/etc/node-extra-ca.pem"
    extra_ca=(NODE_EXTRA_CA_CERTS=/etc/node-extra-ca.pem)
fi

mkdir -p "$root/runs"
failed=0
for run in $(seq "$runs"); do
    rm -rf "$root/runs/trajek"
    # git is not in minbase: clone from outside, then hand the checkout in.
    git clone -q "$repo" "$root/runs/trajek"
    log="$root/runs/run$run.log"
    commit=$(git -C "$root/runs/trajek" rev-parse --short HEAD)
    in_root=(chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
        HOME=/root CI=true LANG=C.UTF-8 "${extra_ca[@]}" bash -c)
    started=$(date +%s)
    status=0
    command="bash scripts/test.sh $preset"
    [ "$preset" = ci ] && command="bash .ci/run"
    "${in_root[@]}" "cd /runs/trajek && $command" >"$log" 2>&1 || status=$?
    seconds=$(($(date +%s) - started))
    summary=$(grep -E 'tests passed|tests failed' "$log" | tail -n 1 || true)
    echo "run $run ($commit): status $status, ${seconds} s: ${summary:-no test summary} (log: $log)"
    [ "$status" -eq 0 ] || failed=$((failed + 1))
done
echo "$((runs - failed)) of $runs runs passed"
[ "$failed" -eq 0 ]
