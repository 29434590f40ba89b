#!/usr/bin/env bash
# Checks the Debian package: its control fields, Depends against the libraries the programs
# link and open at run time, its files, lintian, and both programs run from the package unpacked into a scratch root.
#   package_test.sh PACKAGE.deb SOURCE_DIR          the package as scripts/jj.sh package makes it
#   package_test.sh --build BUILD_DIR SOURCE_DIR    first makes one with CPack from that build
# A package made from a build configured without the package preset has its programs in
# /usr/bin, where Debian wants games in /usr/games; lintian's tag for that is then not counted.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

need dpkg-deb lintian objdump ldd
tmp=$(mktemp -d "${TMPDIR:-/tmp}/jj-package.XXXXXX")
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT

if [ "${1:-}" = "--build" ]; then
    build=${2:?usage: $0 --build BUILD_DIR SOURCE_DIR}
    source_dir=${3:?usage: $0 --build BUILD_DIR SOURCE_DIR}
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/cpack" >"$tmp/cpack.log" 2>&1 || {
        cat "$tmp/cpack.log"
        fail "cpack failed"
    }
    deb=$(find "$tmp/cpack" -maxdepth 1 -name '*.deb' | head -n 1)
else
    deb=${1:?usage: $0 PACKAGE.deb SOURCE_DIR}
    source_dir=${2:?usage: $0 PACKAGE.deb SOURCE_DIR}
fi
[ -f "$deb" ] || fail "no package at '$deb'"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = juicejar ] || fail "package name $(field Package)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
depends=$(field Depends)
[ -n "$depends" ] || fail "the package has no Depends"

# Nothing outside /usr, everything owned by root, no art sources.
dpkg-deb --contents "$deb" >"$tmp/contents.txt"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$tmp/contents.txt" || fail "files not owned by root"
awk '$6 !~ /^\.\/(usr\/.*)?$/ { print; bad = 1 } END { exit bad }' "$tmp/contents.txt" || fail "files outside /usr"
! grep -q '/share/juicejar/assets/.*\.svg$' "$tmp/contents.txt" || fail "art sources in the package"

root=$tmp/root
dpkg -x "$deb" "$root"
exe_dir=$(exe_dir_of "$root/usr")
games_layout=yes
[ "$exe_dir" = "$root/usr/games" ] || games_layout=no

# Every library a program asks for directly comes from a package that Depends names, and the
# binaries carry no symbol tables.
for exe in "$exe_dir"/juicejar "$exe_dir"/orvello; do
    file -b "$exe" | grep -q ', stripped' || fail "$exe is not stripped"
    for lib in $(objdump -p "$exe" | awk '$1 == "NEEDED" { print $2 }'); do
        path=$(ldd "$exe" | awk -v lib="$lib" '$1 == lib { print $3 }')
        [ -n "$path" ] && [ "$path" != "not" ] || fail "$exe: $lib is not found on this machine"
        # With merged /usr a library is known to dpkg by one of its two paths.
        owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1 || true)
        [ -n "$owner" ] || owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1 || true)
        [ -n "$owner" ] || fail "$exe: no Debian package holds $path"
        [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
            fail "$exe links $lib from $owner, which Depends ($depends) does not name"
    done
done

# The libraries opened at run time: the game names each, this machine's copy comes from the
# package listed for it, and Depends names that package.
while read -r file package _; do
    case $file in '' | '#'*) continue ;; esac
    grep -aq "$file" "$exe_dir/juicejar" || fail "juicejar does not open $file; drop it from runtime-libraries"
    ! objdump -p "$exe_dir/juicejar" | awk '$1 == "NEEDED" { print $2 }' | grep -qxF "$file" ||
        fail "juicejar links $file, which it should open only at run time"
    path=$(ldconfig -p | awk -v f="$file" '$1 == f && !seen { print $NF; seen = 1 }')
    [ -n "$path" ] || fail "$file (opened at run time) is not found on this machine"
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1 || true)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1 || true)
    [ "$owner" = "$package" ] || fail "$file comes from $owner here, but runtime-libraries says $package"
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
        fail "juicejar opens $file from $package, which Depends ($depends) does not name"
done <"$source_dir/packaging/debian/runtime-libraries"

check_desktop_files "$root/usr" "$source_dir" "$exe_dir"
play_from_tree "$root" "$exe_dir" "$tmp/run"

suppress=()
[ "$games_layout" = yes ] || suppress=(--suppress-tags package-section-games-but-contains-no-game)
lintian --fail-on error --tag-display-limit 0 "${suppress[@]}" "$deb" >"$tmp/lintian.txt" 2>&1 || {
    cat "$tmp/lintian.txt"
    fail "lintian rejects the package"
}
grep -E '^[EW]: ' "$tmp/lintian.txt" | sed 's/^/lintian: /' || true
# The game's binary and its data folder stay within 4 MiB in a package of the package preset
# (optimised); one made from a debug build (the ctest run) carries far bigger code.
game_bytes=$( (stat -c %s "$exe_dir/juicejar"; find "$root/usr/share/juicejar" -type f -printf '%s\n') |
    awk '{ s += $1 } END { print s }')
if [ "$games_layout" = yes ]; then
    [ "$game_bytes" -le $((4 * 1024 * 1024)) ] || fail "juicejar and its data take $game_bytes bytes, over 4 MiB"
fi
size=$(field Installed-Size)
echo "package test: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB, installed $size KiB; juicejar and its data $((game_bytes / 1024)) KiB) runs the game and the companion app"
echo "Depends: $depends"
