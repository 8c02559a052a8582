#!/usr/bin/env bash
# Whole-process time of reading the long bilingual ASS file: qmtool's dump
# against ffmpeg's conversion of the same file to SRT, run alternately in one
# session so that both see the same machine.
#   bench/compare_ffmpeg.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build-test}
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/write_big_subtitle" "$work/big.ass"

now_ns() { date +%s%N; }
qm_total=0
ff_total=0
for _ in $(seq "$runs"); do
  t0=$(now_ns); "$build/qmtool" script dump "$work/big.ass" >/dev/null; t1=$(now_ns)
  ffmpeg -nostdin -loglevel error -i "$work/big.ass" -f srt - >/dev/null 2>&1 || true; t2=$(now_ns)
  qm_total=$((qm_total + t1 - t0))
  ff_total=$((ff_total + t2 - t1))
done
qm_ms=$((qm_total / runs / 1000000))
ff_ms=$((ff_total / runs / 1000000))
echo "file: $(stat -c %s "$work/big.ass") bytes, $runs runs each"
echo "qmtool script dump: ${qm_ms} ms per run"
echo "ffmpeg to srt:      ${ff_ms} ms per run"
awk -v q="$qm_total" -v f="$ff_total" 'BEGIN { printf "ratio qmtool/ffmpeg: %.2f\n", q / f }'
