#!/usr/bin/env bash
# Whole-process time of reading the long bilingual ASS file: qmtool's dump
# against ffmpeg's conversion of the same file to SRT, run alternately in one
# session so that both see the same machine.
#   bench/compare_ffmpeg.sh [BUILD_DIR] [RUNS]
# The file is in the program's code page (936), which ffmpeg reads only when
# told (-sub_charenc GB18030); without it ffmpeg ends with an error and no
# cues. A comparison is only a comparison when both did the whole work: every
# run of either must end well and give every cue, else the bench stops and
# says which run failed, and prints no ratio.
set -euo pipefail
build=${1:-build-test}
runs=${2:-20}
qmtool="$build/qmtool"
writer="$build/bench/write_big_subtitle"

fail() {
  echo "compare_ffmpeg: $*" >&2
  echo "compare_ffmpeg: no comparison" >&2
  exit 1
}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || fail "RUNS must be a positive number, not \"$runs\""
[ -x "$qmtool" ] || fail "no $qmtool; build the qmtool target first"
[ -x "$writer" ] || fail "no $writer; build the write_big_subtitle target first"
command -v ffmpeg >/dev/null || fail "ffmpeg is not installed (scripts/setup.sh installs it)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$writer" "$work/big.ass" || fail "write_big_subtitle could not write the file"

now_ns() { date +%s%N; }

# The number of cues each tool gave, read from its output.
qmtool_cues() { sed -n 's/^# lines=\([0-9]*\).*/\1/p' "$work/qm.out"; }
ffmpeg_cues() { grep -c -- ' --> ' "$work/ff.srt" || true; }

qm_times=()
ff_times=()
cues=""
for run in $(seq "$runs"); do
  rm -f "$work/qm.out" "$work/ff.srt"
  t0=$(now_ns)
  qm_status=0
  "$qmtool" script dump "$work/big.ass" >"$work/qm.out" 2>"$work/qm.err" || qm_status=$?
  t1=$(now_ns)
  ff_status=0
  ffmpeg -nostdin -loglevel error -sub_charenc GB18030 -i "$work/big.ass" -f srt "$work/ff.srt" \
    2>"$work/ff.err" || ff_status=$?
  t2=$(now_ns)

  [ "$qm_status" -eq 0 ] || fail "run $run: qmtool ended with $qm_status: $(head -c 500 "$work/qm.err")"
  [ "$ff_status" -eq 0 ] || fail "run $run: ffmpeg ended with $ff_status: $(head -c 500 "$work/ff.err")"
  qm_cues=$(qmtool_cues)
  ff_cues=$(ffmpeg_cues)
  [ -n "$qm_cues" ] && [ "$qm_cues" -gt 0 ] || fail "run $run: qmtool gave no cues"
  [ "$ff_cues" -eq "$qm_cues" ] || fail "run $run: ffmpeg gave $ff_cues cues, qmtool $qm_cues"
  [ -z "$cues" ] || [ "$qm_cues" -eq "$cues" ] || fail "run $run: $qm_cues cues, the first run $cues"
  cues=$qm_cues

  qm_times+=($((t1 - t0)))
  ff_times+=($((t2 - t1)))
done

median_ns() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
qm_median=$(median_ns "${qm_times[@]}")
ff_median=$(median_ns "${ff_times[@]}")
echo "file: $(stat -c %s "$work/big.ass") bytes, $cues cues, read whole by both, $runs runs each"
awk -v q="$qm_median" -v f="$ff_median" 'BEGIN {
  printf "qmtool script dump: median %.1f ms per run\n", q / 1e6
  printf "ffmpeg to srt:      median %.1f ms per run\n", f / 1e6
  printf "ratio qmtool/ffmpeg of the medians: %.2f\n", q / f
}'
