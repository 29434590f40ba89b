#!/usr/bin/env bash
# Crash trials: plays the game headless with the scripted player, kills it (SIGKILL) at a random
# moment, and checks the store left behind before the next start on the same data folder:
#   - the file passes SQLite's integrity check and was never set aside as damaged;
#   - the next start loads exactly the records committed before the kill (its "LOAD JSON:" lines
#     equal what the file holds), not defaults;
#   - no counter goes back: the days played and the last start time never decrease.
# Between trials the last start is moved one day back, so every start is the first of a day: the
# daily props arrive and are spent again, and the days played count up, at every trial.
#
#   tools/crash_trials.sh [-n TRIALS] [-e EXE] [-d DATA_DIR] [-m MAX_MS] [-s SEED]
# Prints one summary line; exits 1 on the first broken check (the folder is kept for a look).
set -euo pipefail

trials=100
exe=build/dev/bin/juicejar
dir=
max_ms=2500
seed=$$
while getopts "n:e:d:m:s:" opt; do
  case $opt in
    n) trials=$OPTARG ;;
    e) exe=$OPTARG ;;
    d) dir=$OPTARG ;;
    m) max_ms=$OPTARG ;;
    s) seed=$OPTARG ;;
    *) echo "usage: $0 [-n TRIALS] [-e EXE] [-d DATA_DIR] [-m MAX_MS] [-s SEED]" >&2; exit 2 ;;
  esac
done
command -v sqlite3 >/dev/null || { echo "crash_trials: needs the sqlite3 command (apt-get install sqlite3)" >&2; exit 2; }
[ -x "$exe" ] || { echo "crash_trials: no game at $exe" >&2; exit 2; }
made=
[ -n "$dir" ] || { dir=$(mktemp -d /tmp/jj_crash_XXXXXX); made=1; }
mkdir -p "$dir"
log=$dir/run.log
RANDOM=$seed

fail() {
  echo "crash_trials: trial $trial: $*" >&2
  echo "crash_trials: data folder kept at $dir (last run's log: $log)" >&2
  exit 1
}

# The text stored under a key ('' when absent).
stored() { sqlite3 -readonly "$dir/prefs.db" "SELECT value FROM prefs WHERE key='$1'" 2>/dev/null || true; }
# A whole-number member of the time record.
member() { sed -n "s/.*\"$1\":\(-\{0,1\}[0-9]*\).*/\1/p" <<<"$2"; }

last_days=-1 last_start=-1 saved_runs=0 kill_ms_total=0
for ((trial = 1; trial <= trials; trial++)); do
  expect_game=$(stored GAMEDataSave)
  expect_time=$(stored TimeRecordTimeData)

  ms=$((100 + (RANDOM * 32768 + RANDOM) % (max_ms - 100 + 1)))
  kill_ms_total=$((kill_ms_total + ms))
  JUICEJAR_DATA_DIR="$dir" SDL_AUDIODRIVER=dummy "$exe" --headless --autoplay --frames 1000000 \
    --seed "$((seed + trial))" --data-dir "$dir" >"$log" 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  # The start just killed loaded what the previous one committed.
  if grep -q 'set aside' "$log"; then fail "the store was set aside as damaged"; fi
  loaded_game=$(sed -n 's/^.*LOAD JSON:GAMEDataSave://p' "$log" | head -n 1)
  loaded_time=$(sed -n 's/^.*LOAD JSON:TimeRecordTimeData://p' "$log" | head -n 1)
  if grep -q 'LOAD JSON:GAMEDataSave:' "$log"; then
    [ "$loaded_game" = "$expect_game" ] || fail "loaded inventory '$loaded_game', the file held '$expect_game'"
  fi
  if grep -q 'LOAD JSON:TimeRecordTimeData:' "$log"; then
    [ "$loaded_time" = "$expect_time" ] || fail "loaded time record '$loaded_time', the file held '$expect_time'"
  fi

  [ -f "$dir/prefs.db" ] || continue
  check=$(sqlite3 -readonly "$dir/prefs.db" 'PRAGMA integrity_check' 2>&1 || true)
  [ "$check" = ok ] || fail "integrity check: $check"
  time_text=$(stored TimeRecordTimeData)
  [ -n "$time_text" ] || continue
  saved_runs=$((saved_runs + 1))
  days=$(member gameDays "$time_text")
  start=$(member lastGameTime "$time_text")
  [ "$days" -ge "$last_days" ] || fail "gameDays went back from $last_days to $days"
  [ "$start" -ge "$last_start" ] || fail "lastGameTime went back from $last_start to $start"
  last_days=$days
  # Tomorrow for the next start (the time record's own text, so its JSON form stays the game's).
  start=$((start - 86400000))
  back=${time_text/\"lastGameTime\":$((start + 86400000))/\"lastGameTime\":$start}
  sqlite3 "$dir/prefs.db" "UPDATE prefs SET value='$back' WHERE key='TimeRecordTimeData'"
  last_start=$start
done
echo "crash_trials: $trials trials passed (killed after $((kill_ms_total / trials)) ms on average; $saved_runs left a" \
  "time record; $((last_days + 1)) days played; inventory now $(stored GAMEDataSave))"
# A folder of our own making goes; one given stays for a look.
[ -z "$made" ] || rm -rf "$dir"
