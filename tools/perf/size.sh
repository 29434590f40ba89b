#!/usr/bin/env bash
# What juicejar takes installed: its stripped binary and its data folder, part by part, in KiB
# (file sizes; `du` on a 4 KiB-block file system rounds each file up, shown as "on disk").
#   tools/perf/size.sh [BUILD_DIR]      (default build/release; installs it into a scratch prefix)
#   tools/perf/size.sh --tree PREFIX    (an installed tree, e.g. a package unpacked with dpkg -x)
set -euo pipefail
cd "$(dirname "$0")/../.."
tmp=
if [ "${1:-}" = "--tree" ]; then
  prefix=${2:?usage: $0 --tree PREFIX}
else
  build=${1:-build/release}
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/jj-size.XXXXXX")
  trap 'rm -rf "$tmp"' EXIT
  cmake --install "$build" --prefix "$tmp" >/dev/null
  prefix=$tmp
fi
exe=$(find "$prefix" -type f -name juicejar -perm -u+x | head -n 1)
share=$(find "$prefix" -type d -path '*/share/juicejar' | head -n 1)
[ -n "$exe" ] && [ -n "$share" ] || { echo "no juicejar or share/juicejar under $prefix" >&2; exit 1; }
if [ -n "$tmp" ]; then
  # What a release install or the package ships: the symbol table stripped.
  strip "$exe"
fi

row() {  # label, then files
  local label=$1
  shift
  local bytes disk
  bytes=$( (for f in "$@"; do [ -f "$f" ] && stat -c %s "$f"; done; echo 0) | awk '{s += $1} END {print s}')
  disk=$( (for f in "$@"; do [ -f "$f" ] && du -k "$f" | cut -f1; done; echo 0) | awk '{s += $1} END {print s}')
  printf '%-34s %8.0f KiB %8d KiB on disk\n' "$label" "$(awk -v b="$bytes" 'BEGIN {print b / 1024}')" "$disk"
}
mapfile -t atlases < <(find "$share" -path '*/atlas/*' -type f ! -name 'Companion*')
mapfile -t companion < <(find "$share" -path '*/atlas/Companion*' -type f)
mapfile -t sounds < <(find "$share" -path '*/audio/*' -type f)
mapfile -t fonts < <(find "$share" -path '*/fonts/*' -type f)
mapfile -t data < <(find "$share/assets" -type f)
mapfile -t all < <(find "$share" -type f)
row "juicejar (stripped)" "$exe"
row "atlases (game)" "${atlases[@]}"
row "atlas (Companion, orvello's)" "${companion[@]}"
row "sounds" "${sounds[@]}"
row "font" "${fonts[@]}"
row "data folder (assets)" "${data[@]}"
row "juicejar + share/juicejar" "$exe" "${all[@]}"
total=$( (stat -c %s "$exe"; for f in "${all[@]}"; do stat -c %s "$f"; done) | awk '{s += $1} END {print s}')
printf 'total %d bytes = %.2f MiB (target 4 MiB)\n' "$total" "$(awk -v b="$total" 'BEGIN {print b / 1048576}')"
