#!/usr/bin/env bash
# Start-up, memory and idle CPU of the real game beside the desktop puzzle games a player would
# pick instead, under one private Xvfb (1080x1920, software OpenGL) with a PulseAudio null sink
# when pulseaudio is installed, in interleaved rounds after one discarded warm-up round.
#   tools/perf/measure.sh [ROUNDS] [GAME_EXE]     (defaults: 5, build/release/bin/juicejar)
#   BEFORE=old/juicejar tools/perf/measure.sh     (an older build measured beside it, "before")
# Per run: exec to the first map of a top-level window and to its first frame of more than one
# colour (paint), how many top-level windows were mapped, resident memory and threads 3 s + SETTLE
# s after the paint, then the CPU used over IDLE_S seconds of a board nobody touches. The game is
# taken into play as a player would (with xdotool: "同意" and "登录游戏" clicked at 1 s and 2.5 s
# after the paint), so memory and idle CPU are those of a settled board; "juicejar-quiet" is the
# same with the music turned off in its saved data (needs sqlite3). Prints medians [min-max] and
# the game's ratios against the fastest and the lightest installed peer.
# Needs xvfb, gcc and libx11-dev; peers (swell-foop, klickety, neverball) are used when installed.
set -u
cd "$(dirname "$0")/../.."
ROUNDS=${1:-5}
GAME=$(realpath "${2:-build/release/bin/juicejar}")
SETTLE=${SETTLE:-25}  # a new level's jar takes about 20 s to fill and come to rest
IDLE_S=${IDLE_S:-5}
[ -x "$GAME" ] || { echo "no game at $GAME (build the release preset)" >&2; exit 2; }
W=$(mktemp -d)
PIDS=()
cleanup() { for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$W"; }
trap cleanup EXIT
gcc -O2 -o "$W/firstframe" tools/perf/firstframe.c -lX11 || exit 2

declare -A CMD=([juicejar]="$GAME --data-dir $W/jjdata")
GAMES=(juicejar)
if command -v sqlite3 >/dev/null; then
  mkdir -p "$W/jjquiet"
  sqlite3 "$W/jjquiet/prefs.db" "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);
    INSERT INTO prefs VALUES('_can_play_music', 1, 0);"
  CMD[juicejar-quiet]="$GAME --data-dir $W/jjquiet"
  GAMES+=(juicejar-quiet)
fi
# The same game on SDL's own software renderer, which a player picks with SDL_RENDER_DRIVER.
CMD[juicejar-sdlsw]="env SDL_RENDER_DRIVER=software $GAME --data-dir $W/jjdata-sw"
GAMES+=(juicejar-sdlsw)
# BEFORE=path/to/an/older/juicejar measures that build too, as "before".
if [ -n "${BEFORE:-}" ]; then CMD[before]="$(realpath "$BEFORE") --data-dir $W/jjdata-before"; GAMES+=(before); fi
for peer in swell-foop klickety neverball; do
  if [ -x "/usr/games/$peer" ]; then CMD[$peer]="/usr/games/$peer"; GAMES+=("$peer"); fi
done

. tools/perf/session.sh
start_session 140
mkdir -p "$W/jjdata" "$W/jjdata-sw" "$W/jjdata-before"
HZ=$(getconf CLK_TCK)
cpu_ticks() { local s; s=$(cat "/proc/$1/stat" 2>/dev/null) || { echo 0; return; }; s=${s##*) }; set -- $s; echo $(( ${12} + ${13} )); }
status() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

RAW=$W/raw.tsv
: >"$RAW"
run() {  # round game
  local out=$W/ff.txt t0 pid watcher tm="" tp="" maps=0 c1 c2 w1 w2 rss="" thr
  "$W/firstframe" 30 >"$out" & watcher=$!
  until grep -q ready "$out" 2>/dev/null; do sleep 0.005; done
  t0=$EPOCHREALTIME
  ${CMD[$2]} >>"$W/$2.log" 2>&1 & pid=$!
  wait "$watcher"
  tm=$(awk '$2 == "map" { print $1; exit }' "$out")
  read -r tp maps < <(awk '$2 == "paint" { print $1, $3 }' "$out")
  local rest=$((3 + SETTLE))
  case $2 in juicejar* | before)
    # Into play: the consent's "同意" and then "登录游戏", where a 540 x 960 window shows them.
    if command -v xdotool >/dev/null; then
      local win
      win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
      sleep 1; [ -n "$win" ] && xdotool mousemove --window "$win" 376 691 click 1
      sleep 1.5; [ -n "$win" ] && xdotool mousemove --window "$win" 270 718 click 1
      rest=$((rest - 3))
    fi ;;
  esac
  sleep "$rest"
  rss=$(status "$pid" VmRSS); thr=$(status "$pid" Threads)
  c1=$(cpu_ticks "$pid"); w1=$EPOCHREALTIME
  sleep "$IDLE_S"
  c2=$(cpu_ticks "$pid"); w2=$EPOCHREALTIME
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  if [ -z "$tp" ] || [ -z "$rss" ]; then echo "$2: round $1 gave no picture or ended early:" >&2; tail -3 "$W/$2.log" >&2; return; fi
  [ "$1" -gt 0 ] && awk -v g="$2" -v t0="$t0" -v tm="${tm:-0}" -v tp="${tp:-0}" -v maps="${maps:-0}" \
    -v rss="${rss:-0}" -v thr="${thr:-0}" -v c1="$c1" -v c2="$c2" -v w1="$w1" -v w2="$w2" -v hz="$HZ" \
    'BEGIN { printf "%s\t%.0f\t%.0f\t%d\t%.1f\t%d\t%.2f\n", g, (tm - t0) * 1000, (tp - t0) * 1000, maps,
             rss / 1024, thr, 100 * (c2 - c1) / hz / (w2 - w1) }' >>"$RAW"
  sleep 1
}

for r in $(seq 0 "$ROUNDS"); do
  for i in "${!GAMES[@]}"; do run "$r" "${GAMES[$(( (i + r) % ${#GAMES[@]} ))]}"; done
done

awk -F'\t' '
  function median(g, c,   n, i, j, x, a) {
    n = cnt[g]; for (i = 1; i <= n; i++) { x = v[g, c, i] + 0; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
    lo[g, c] = a[1]; hi[g, c] = a[n]
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  { cnt[$1]++; games[$1] = 1; for (c = 2; c <= 7; c++) v[$1, c, cnt[$1]] = $c }
  END {
    split("map_ms paint_ms maps rss_MB threads idle_cpu_pct", h, " ")
    printf "%-15s %3s", "game", "n"; for (c = 2; c <= 7; c++) printf " %20s", h[c - 1]; print ""
    for (g in games) { printf "%-15s %3d", g, cnt[g]
      for (c = 2; c <= 7; c++) { m[g, c] = median(g, c); printf " %20s", sprintf("%g [%g-%g]", m[g, c], lo[g, c], hi[g, c]) }
      print "" }
    if (!("juicejar" in games)) exit
    fast = ""; light = ""
    for (g in games) if (g !~ /^juicejar/ && g != "before") {
      if (fast == "" || m[g, 3] < m[fast, 3]) fast = g
      if (light == "" || m[g, 5] < m[light, 5]) light = g }
    if (fast == "") { print "no peer installed: no ratios"; exit }
    printf "paint: juicejar %g ms / %s %g ms = %.2fx\n", m["juicejar", 3], fast, m[fast, 3], m["juicejar", 3] / m[fast, 3]
    printf "rss:   juicejar %g MB / %s %g MB = %.2fx\n", m["juicejar", 5], light, m[light, 5], m["juicejar", 5] / m[light, 5]
    printf "idle:  juicejar %g %% of a core (peers:", m["juicejar", 7]
    for (g in games) if (g !~ /^juicejar/ && g != "before") printf " %s %g %%", g, m[g, 7]
    print ")"
    if ("juicejar-quiet" in games) printf "idle with the music off: juicejar %g %% of a core\n", m["juicejar-quiet", 7]
    if ("juicejar-sdlsw" in games)
      printf "SDL software renderer: paint %.2fx, rss %.2fx, idle %g %% of a core\n", m["juicejar-sdlsw", 3] / m[fast, 3], m["juicejar-sdlsw", 5] / m[light, 5], m["juicejar-sdlsw", 7]
    if ("before" in games)
      printf "before: paint %.2fx, rss %.2fx, idle %g %% of a core\n", m["before", 3] / m[fast, 3], m["before", 5] / m[light, 5], m["before", 7] }' "$RAW"
