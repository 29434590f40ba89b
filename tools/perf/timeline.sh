#!/usr/bin/env bash
# Where the time from exec to the first picture goes, on the GL renderer (software OpenGL) and on
# SDL's own software renderer, under one private Xvfb (1080x1920) with a PulseAudio null sink when
# pulseaudio is installed and a session bus. Each run starts the game on a fresh data folder for a few frames and
# reads its "Start:" log line (engine/core/StartTimeline): the steps in ms since main, main's
# wall-clock time giving exec -> main. Prints the median of each step since exec, and the step's
# own share, after one discarded warm-up round.
#   tools/perf/timeline.sh [ROUNDS] [GAME_EXE]     (defaults: 7, build/release/bin/juicejar)
set -u
cd "$(dirname "$0")/../.."
ROUNDS=${1:-7}
GAME=$(realpath "${2:-build/release/bin/juicejar}")
[ -x "$GAME" ] || { echo "no game at $GAME (build the release preset)" >&2; exit 2; }
W=$(mktemp -d)
PIDS=()
cleanup() { for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$W"; }
trap cleanup EXIT

. tools/perf/session.sh
start_session 170

RAW=$W/raw.tsv
: >"$RAW"
run() {  # round renderer
  local data=$W/data-$1-$2 log=$W/run.log t0 line
  if [ "$2" = gl ]; then set -- "$1" "$2" env; else set -- "$1" "$2" env SDL_RENDER_DRIVER=software; fi
  t0=$EPOCHREALTIME
  "${@:3}" "$GAME" --data-dir "$data" --frames 20 >"$log" 2>&1
  line=$(grep -m1 '^Start: main at ' "$log") || { echo "$2: no Start line:" >&2; tail -3 "$log" >&2; return; }
  [ "$1" -gt 0 ] || return 0
  # "Start: main at T s; a 1.0, b 2.0 ms" -> one row per step, ms since exec.
  awk -v t0="$t0" -v r="$2" -v line="$line" 'BEGIN {
      split(line, half, "; "); split(half[1], head, " "); base = (head[4] - t0) * 1000
      printf "%s\tmain\t%.1f\n", r, base
      sub(/ ms$/, "", half[2]); n = split(half[2], steps, ", ")
      for (i = 1; i <= n; i++) { split(steps[i], kv, " "); printf "%s\t%s\t%.1f\n", r, kv[1], base + kv[2] } }' >>"$RAW"
}
for r in $(seq 0 "$ROUNDS"); do
  if [ $((r % 2)) = 0 ]; then run "$r" gl; run "$r" sw; else run "$r" sw; run "$r" gl; fi
done

awk -F'\t' '
  { key = $1 SUBSEP $2; if (!(key in cnt)) { if (!($2 in seen)) { seen[$2] = 1; order[++steps] = $2 } }
    v[key, ++cnt[key]] = $3; renderers[$1] = 1 }
  function median(key,   n, i, j, x, a) {
    n = cnt[key]; if (!n) return -1
    for (i = 1; i <= n; i++) { x = v[key, i] + 0; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  END {
    printf "%-10s %14s %10s %14s %10s\n", "step ends", "GL since exec", "GL step", "sw since exec", "sw step"
    # In the order the steps end on GL (decodes and uploads run beside the building of the scene).
    for (i = 1; i <= steps; i++) at[i] = median("gl" SUBSEP order[i])
    for (i = 2; i <= steps; i++) for (j = i; j > 1 && at[j - 1] > at[j]; j--) {
      x = at[j]; at[j] = at[j - 1]; at[j - 1] = x; x = order[j]; order[j] = order[j - 1]; order[j - 1] = x }
    pg = 0; ps = 0
    for (i = 1; i <= steps; i++) { s = order[i]; g = median("gl" SUBSEP s); w = median("sw" SUBSEP s)
      printf "%-10s %14s %10s %14s %10s\n", s, g < 0 ? "-" : sprintf("%.1f", g), g < 0 ? "-" : sprintf("%.1f", g - pg),
             w < 0 ? "-" : sprintf("%.1f", w), w < 0 ? "-" : sprintf("%.1f", w - ps)
      if (g >= 0) pg = g; if (w >= 0) ps = w } }' "$RAW"
