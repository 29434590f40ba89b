#!/usr/bin/env bash
# Installs the package with apt into a fresh minimal Debian made by mmdebstrap (a machine that has
# never built the game: apt brings what Depends names and nothing else), runs both programs
# headless there, then removes the package and checks that nothing of it is left. Needs root
# (chroot, a /proc mount) and the Debian archive.
#   chroot_test.sh PACKAGE.deb [SUITE]
set -euo pipefail
deb=${1:?usage: $0 PACKAGE.deb [SUITE]}
suite=${2:-$(. /etc/os-release && echo "${VERSION_CODENAME:?}")}
. "$(dirname "$0")/lib.sh"
[ "$(id -u)" -eq 0 ] || fail "the chroot test needs root"
command -v mmdebstrap >/dev/null || fail "mmdebstrap is missing (apt-get install mmdebstrap)"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/jj-chroot.XXXXXX")
root=$tmp/root
cleanup() {
    mountpoint -q "$root/proc" && umount "$root/proc"
    rm -rf "$tmp"
}
trap cleanup EXIT

mmdebstrap --quiet --variant=apt "$suite" "$root" >"$tmp/mmdebstrap.log" 2>&1 || {
    cat "$tmp/mmdebstrap.log"
    fail "mmdebstrap could not make a $suite system"
}
# The programs find their data through /proc/self/exe.
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/package.deb"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp/home SDL_AUDIODRIVER=dummy "$@"; }

in_root sh -c 'apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends /tmp/package.deb' \
    >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fail "apt could not install the package"; }
exe=$(in_root dpkg -L juicejar | grep -E '/(bin|games)/juicejar$')
in_root sh -c "mkdir -p /tmp/home && cd /tmp && $exe --headless --autoplay --levels 1" >"$tmp/game.log" 2>&1 || {
    cat "$tmp/game.log"
    fail "the game installed by apt did not pass level 1"
}
grep -q '^autoplay: passed 1 levels' "$tmp/game.log" || fail "the game installed by apt reported no passed level"
in_root sh -c "cd /tmp && ${exe%/juicejar}/orvello --headless --frames 30" >"$tmp/orvello.log" 2>&1 || {
    cat "$tmp/orvello.log"
    fail "the companion app installed by apt failed"
}
pulled=$(grep -c '^Setting up ' "$tmp/apt.log" || true)

in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get purge -y -q juicejar' >"$tmp/purge.log" 2>&1 ||
    { cat "$tmp/purge.log"; fail "apt could not remove the package"; }
left=$(in_root sh -c 'ls -d /usr/share/juicejar /usr/share/doc/juicejar /usr/games/juicejar /usr/bin/juicejar \
    /usr/share/applications/org.juicejar.* /usr/share/metainfo/org.juicejar.* 2>/dev/null' || true)
[ -z "$left" ] || fail "removing the package left: $left"
echo "chroot test: apt installed $(basename "$deb") with $pulled packages into a fresh $suite, both programs ran, and purging it left nothing"
