#!/usr/bin/env bash
# Start-up time and idle CPU of the program on a virtual X display.
#   bench/startup_bench.sh [BUILD_DIR] [RUNS]
# Start-up: the whole process from exec to exit with --quit-after 0, i.e.
# until the first start-up timer has shown the window (plus the shut-down),
# run in turn with a bare Qt main window (bench/bare_window) that does the
# same; the ratio of the medians is the figure to quote.
# Idle: CPU used while the window sits idle with its permanent timers, as a
# percentage of one core.
set -euo pipefail
build=${1:-build}
runs=${2:-15}
program="$build/QMSchoolEnglish"
bare="$build/bench/bare_window"

# A run that fails is no time to compare: the bench stops and says which.
fail() {
  echo "startup_bench: $*" >&2
  echo "startup_bench: no comparison" >&2
  exit 1
}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || fail "RUNS must be a positive number, not \"$runs\""
[ -x "$program" ] || fail "no $program; build first"
[ -x "$bare" ] || fail "no $bare; build the bare_window target"
[ -x /usr/bin/time ] || fail "no /usr/bin/time (Debian's time package)"

scratch=$(mktemp -d)
xvfb_pid=""
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
# The server picks a free display and writes its number once it takes
# connections.
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb did not start: $(tail -c 500 "$scratch/xvfb.log")"
display=:$(head -1 "$scratch/display")
export DISPLAY=$display XDG_DATA_HOME="$scratch/xdg" QM_VLC_OPTIONS="--aout=adummy --vout=dummy"

# Runs one of the two, its error output kept for the message.
run_checked() {
  local name=$1 status=0
  shift
  "$@" 2>"$scratch/run.err" || status=$?
  [ "$status" -eq 0 ] || fail "$name ended with $status: $(tail -c 500 "$scratch/run.err")"
}

now_ms() { date +%s%3N; }
times=()
bare_times=()
run_checked "the program" "$program" --data-dir "$build" --quit-after 0  # warm the file cache
run_checked "the bare window" "$bare"
for _ in $(seq "$runs"); do
  start=$(now_ms)
  run_checked "the program" "$program" --data-dir "$build" --quit-after 0
  times+=($(( $(now_ms) - start )))
  start=$(now_ms)
  run_checked "the bare window" "$bare"
  bare_times+=($(( $(now_ms) - start )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
bare_sorted=($(printf '%s\n' "${bare_times[@]}" | sort -n))
median=${sorted[$((runs / 2))]}
bare_median=${bare_sorted[$((runs / 2))]}
echo "start-up to the shown window, $runs runs: median $median ms" \
     "(min ${sorted[0]}, max ${sorted[$((runs - 1))]})"
echo "bare Qt main window, same display: median $bare_median ms" \
     "(min ${bare_sorted[0]}, max ${bare_sorted[$((runs - 1))]})"
echo "ratio of the medians: $(awk -v a="$median" -v b="$bare_median" 'BEGIN { printf "%.2f", a / b }')"

# CPU of a run that idles 20 s after start-up, less that of a run that quits
# at once.
cpu_ms() {
  local status=0
  /usr/bin/time -o "$scratch/time" -f '%U %S' "$@" >/dev/null 2>"$scratch/run.err" || status=$?
  [ "$status" -eq 0 ] || fail "the program ($*) ended with $status: $(tail -c 500 "$scratch/run.err")"
  awk '{ printf "%d", ($1 + $2) * 1000 }' "$scratch/time"
}
short=$(cpu_ms "$program" --data-dir "$build" --quit-after 2000)
long=$(cpu_ms "$program" --data-dir "$build" --quit-after 22000)
echo "idle CPU with the permanent timers: $(awk -v a="$long" -v b="$short" 'BEGIN { printf "%.2f", (a - b) / 20000 * 100 }') % of one core"
