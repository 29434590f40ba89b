#!/usr/bin/env bash
# Installs a build into a temporary prefix, moves the prefix elsewhere (the programs must find
# their data relative to themselves), checks the desktop files and runs both programs from it.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR SOURCE_DIR}
source_dir=${2:?usage: $0 BUILD_DIR SOURCE_DIR}
. "$(dirname "$0")/lib.sh"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/jj-install.XXXXXX")
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/staged" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install failed"; }
# Of the art sources only the jars' wall descriptions are read at run time.
art=$(find "$tmp/staged" -path '*/share/juicejar/assets/art/*' -type f ! -name 'jar_*.meta.json')
[ -z "$art" ] || fail "art sources were installed: $art"
[ "$(find "$tmp/staged" -path '*/share/juicejar/assets/art/*' -name 'jar_*.meta.json' | wc -l)" -ge 4 ] ||
  fail "the jars' wall descriptions were not installed"
mv "$tmp/staged" "$tmp/moved"
prefix=$tmp/moved
exe_dir=$(exe_dir_of "$prefix")
check_desktop_files "$prefix" "$source_dir" "$exe_dir"
play_from_tree "$prefix" "$exe_dir" "$tmp/run"
echo "install test: the moved prefix $(du -sh "$prefix" | cut -f1) runs the game and the companion app"
