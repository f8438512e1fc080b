# shellcheck shell=bash
# Shared steps of the tests that run in a clean Debian 12 root: check for root and debootstrap,
# find the package mirror in the machine's own apt sources, make the root, run commands in it,
# and take it down again whatever happens. Sourced; WORK is set by the caller, and the root is
# $WORK/root.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Exits with 77 (skipped) unless this runs as root with debootstrap at hand.
need_root_and_debootstrap() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "not root: debootstrap and chroot need root; skipped" >&2
        exit 77
    fi
    if ! command -v debootstrap >/dev/null 2>&1; then
        echo "debootstrap is not installed: skipped" >&2
        exit 77
    fi
}

# The first mirror that carries bookworm among the machine's apt sources, in whichever form they
# are written.
bookworm_mirror() {
    apt-get indextargets --format '$(REPO_URI)' 'Identifier: Packages' 'Release: bookworm' |
        head -n 1
}

# Nothing stays mounted in the root and the root goes; --one-file-system keeps rm from ever
# crossing into a mount that failed to come off.
take_down_root() {
    local mount
    for mount in $(awk -v root="$ROOT" 'index($2, root "/") == 1 { print $2 }' /proc/mounts | sort -r); do
        umount "$mount" 2>/dev/null || umount -l "$mount"
    done
    rm -rf --one-file-system "$ROOT"
}

# Seconds since a time taken with date +%s.%N, to a tenth.
elapsed() { awk -v from="$1" -v to="$(date +%s.%N)" 'BEGIN { printf "%.1f", to - from }'; }

# Makes the clean root $WORK/root (minbase bookworm) with /proc mounted, which maintainer scripts
# and man-db's triggers want; sets ROOT and DEBOOTSTRAP_S, the seconds it took.
make_root() {
    ROOT=$WORK/root
    trap take_down_root EXIT
    local mirror started
    mirror=$(bookworm_mirror)
    [ -n "$mirror" ] || fail "no apt source of this machine names a bookworm mirror"
    started=$(date +%s.%N)
    # A download the mirror drops now and then is tried again, up to three times in all, with the
    # packages already fetched kept in a cache of the test's own; any other failure fails at once.
    local attempt
    mkdir -p "$WORK/debootstrap-cache"
    for attempt in 1 2 3; do
        take_down_root
        if timeout 900 debootstrap --variant=minbase --cache-dir="$WORK/debootstrap-cache" \
            bookworm "$ROOT" "$mirror" >"$WORK/debootstrap.log" 2>&1; then
            break
        fi
        if [ "$attempt" -eq 3 ] || ! grep -q "Couldn't download" "$WORK/debootstrap.log"; then
            fail "debootstrap failed (attempt $attempt): $(tail -n 20 "$WORK/debootstrap.log")"
        fi
        echo "debootstrap could not download a package (attempt $attempt); trying again" >&2
        sleep 5
    done
    DEBOOTSTRAP_S=$(elapsed "$started")
    mount -t proc proc "$ROOT/proc" || fail "cannot mount /proc in the root"
}

# in_root SECONDS COMMAND...: runs COMMAND in the root, bounded, with the environment of a fresh
# root login (Debian's PATH for root).
in_root() {
    timeout "$1" chroot "$ROOT" /usr/bin/env -i \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 "${@:2}"
}
