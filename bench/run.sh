#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The offscreen benchmarks: a letter typed into the main line and into the Mini-edit, and a
# line fed into the Mini-edit, each handled and painted (paints per key are reported; a
# benchmark whose field was never painted reports an error). Start-up, latency and CPU as
# the user sees them are measured from outside by outside.sh.
set -eu
build=${1:-build}
echo "== machine"
echo "$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -sr), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== typed letter and feed, handled and painted (offscreen)"
out=$(QT_QPA_PLATFORM=offscreen "$build/bench/bench_typing" --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>&1)
echo "$out" | grep -E '^(Benchmark|Typed|MiniEdit)' | grep -v -E '_(stddev|cv) '
if echo "$out" | grep -q 'ERROR OCCURRED'; then
    echo "$out" | grep 'ERROR OCCURRED'
    exit 1
fi
