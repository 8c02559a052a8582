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
[ -x "$program" ] || { echo "no $program; build first" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY=$display XDG_DATA_HOME="$scratch/xdg" QM_VLC_OPTIONS="--aout=adummy --vout=dummy"

now_ms() { date +%s%3N; }
bare="$build/bench/bare_window"
[ -x "$bare" ] || { echo "no $bare; build the bare_window target" >&2; exit 1; }
times=()
bare_times=()
"$program" --data-dir "$build" --quit-after 0 2>/dev/null  # warm the file cache
"$bare" 2>/dev/null
for _ in $(seq "$runs"); do
  start=$(now_ms)
  "$program" --data-dir "$build" --quit-after 0 2>/dev/null
  times+=($(( $(now_ms) - start )))
  start=$(now_ms)
  "$bare" 2>/dev/null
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
cpu_ms() { /usr/bin/time -f '%U %S' "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%d", ($1 + $2) * 1000 }'; }
short=$(cpu_ms "$program" --data-dir "$build" --quit-after 2000)
long=$(cpu_ms "$program" --data-dir "$build" --quit-after 22000)
echo "idle CPU with the permanent timers: $(awk -v a="$long" -v b="$short" 'BEGIN { printf "%.2f", (a - b) / 20000 * 100 }') % of one core"
