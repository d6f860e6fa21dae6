#!/usr/bin/env bash
# Runs the benchmarks: the typed-letter benchmark (offscreen), then start-up to the first
# painted window and peak resident memory, Zemba beside a bare Qt window with one line edit,
# alternating runs under one virtual X server. Prints medians and their ratios.
set -eu
build=${1:-build}
runs=${RUNS:-21}
bench="$build/bench"

echo "== machine"
echo "$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -sr)"

echo "== typed letter, handled and repainted (offscreen)"
QT_QPA_PLATFORM=offscreen "$bench/bench_typing" --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '^(Benchmark|Typed|MiniEdit)' | grep -v -E '_(stddev|cv) '

work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
mkdir -m 700 "$work/run"
export DISPLAY=":$(cat "$work/display")" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
unset QT_QPA_PLATFORM

# One run: wall time in microseconds and peak resident memory in kilobytes.
measure() {
    local t0 t1 rss
    t0=$(date +%s%N)
    rss=$("$1")
    t1=$(date +%s%N)
    echo "$(( (t1 - t0) / 1000 )) $rss"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

for prog in bare zemba; do measure "$bench/bench_startup_$prog" >/dev/null; done # warm caches
: >"$work/bare"; : >"$work/zemba"
for _ in $(seq "$runs"); do
    measure "$bench/bench_startup_bare" >>"$work/bare"
    measure "$bench/bench_startup_zemba" >>"$work/zemba"
done

bare_t=$(cut -d' ' -f1 "$work/bare" | median); zemba_t=$(cut -d' ' -f1 "$work/zemba" | median)
bare_m=$(cut -d' ' -f2 "$work/bare" | median); zemba_m=$(cut -d' ' -f2 "$work/zemba" | median)
echo "== start-up to the first painted window, median of $runs alternating runs (Xvfb)"
printf '%-32s %12s %14s\n' "program" "time (ms)" "peak RSS (MiB)"
printf '%-32s %12.1f %14.1f\n' "bare Qt window, one line edit" "$(echo "$bare_t/1000" | bc -l)" "$(echo "$bare_m/1024" | bc -l)"
printf '%-32s %12.1f %14.1f\n' "Zemba main window" "$(echo "$zemba_t/1000" | bc -l)" "$(echo "$zemba_m/1024" | bc -l)"
printf '%-32s %12.2f %14.2f\n' "ratio Zemba / bare" "$(echo "$zemba_t/$bare_t" | bc -l)" "$(echo "$zemba_m/$bare_m" | bc -l)"
