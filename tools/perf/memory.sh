#!/usr/bin/env bash
# Where a running process's resident memory goes, from /proc/PID/smaps: anonymous memory (the
# heap: textures held by a software renderer, decoded pictures, glyph pages, physics, objects),
# each shared library's resident pages (code and its data), and the rest.
#   tools/perf/memory.sh PID
set -eu
pid=$1
awk '
  /^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anon]"; sub(/.*\//, "", name)
                            if (name ~ /^\[(heap|anon|stack)/ || NF < 6) name = "anonymous (heap, stacks)" }
  /^Rss:/ { rss[name] += $2; total += $2 }
  END {
    for (n in rss) if (rss[n] >= 512) printf "%8.1f MB  %s\n", rss[n] / 1024, n
    small = 0; for (n in rss) if (rss[n] < 512) small += rss[n]
    printf "%8.1f MB  %s\n", small / 1024, "(smaller mappings)"
    printf "%8.1f MB  total resident\n", total / 1024 }' "/proc/$pid/smaps" | sort -rn
