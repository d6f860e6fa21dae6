#!/usr/bin/env bash
# Zemba beside a peer: Vim's Hebrew typing (hkmap, hkmapp, revins) fed the same 100,000
# phonetic keys in lines of 60, whole process each, runs alternating. Prints the medians, the
# cost per key and the ratio; then measures how the cost of a key grows with the length of the
# main line and the number of Mini-edit lines, and plots it (bench/cost.png).
set -eu
build=${1:-build}
runs=${RUNS:-5}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The key file: phonetic keys of the English keyboard, a space after every five, 60 keys and
# Enter a line.
keys=100000
awk -v n=$keys 'BEGIN {
    srand(7); table = "abgdhozHtiCclMmNnsyPpXxkrST"; col = 0;
    for (i = 0; i < n; i++) {
        c = (col % 6 == 5) ? " " : substr(table, int(rand() * 27) + 1, 1);
        printf "%s", c; col++;
        if (col == 60) { printf "\n"; col = 0 }
    }
}' >"$work/keys"
{ printf 'i'; cat "$work/keys"; printf '\033:qa!\n'; } >"$work/vimkeys"

export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$work/run"; export XDG_RUNTIME_DIR="$work/run"

now() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
: >"$work/vim.t"; : >"$work/zemba.t"
for _ in $(seq "$runs"); do
    t0=$(now)
    vim -u NONE -N -i NONE -c 'set enc=latin1 fenc=latin1 hkmap hkmapp revins' \
        -s "$work/vimkeys" </dev/null >/dev/null 2>&1
    t1=$(now); echo $(( (t1 - t0) / 1000 )) >>"$work/vim.t"
    t0=$(now)
    "$build/bench/bench_keyfile" "$work/keys" >"$work/zemba.out" 2>/dev/null
    t1=$(now); echo $(( (t1 - t0) / 1000 )) >>"$work/zemba.t"
done
vim_us=$(median <"$work/vim.t"); zemba_us=$(median <"$work/zemba.t")
echo "== $keys keys in lines of 60, whole process, median of $runs alternating runs"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(vim --version | head -n1 | cut -d'(' -f1)"
printf '%-40s %10s %14s\n' "program" "total (s)" "per key (us)"
printf '%-40s %10.2f %14.2f\n' "Vim (hkmap hkmapp revins)" "$(echo "$vim_us/1000000" | bc -l)" "$(echo "$vim_us/$keys" | bc -l)"
printf '%-40s %10.2f %14.2f\n' "Zemba (main line, Expand on)" "$(echo "$zemba_us/1000000" | bc -l)" "$(echo "$zemba_us/$keys" | bc -l)"
printf '%-40s %10.1f\n' "ratio Vim / Zemba" "$(echo "$vim_us/$zemba_us" | bc -l)"
cat "$work/zemba.out"

# How a key's cost grows.
"$build/bench/bench_typing" --benchmark_filter='^(TypedLetter|MiniEditTypedLetter)/' \
    --benchmark_format=csv 2>/dev/null | grep -E '^"(TypedLetter|MiniEditTypedLetter)/' |
    awk -F, '{ gsub(/"/, "", $1); split($1, a, "/"); print a[1], a[2], $3 }' >"$work/cost.dat"
echo "== cost of a typed letter, handled and repainted (us)"
cat "$work/cost.dat"
if command -v gnuplot >/dev/null; then
    grep '^TypedLetter ' "$work/cost.dat" | cut -d' ' -f2,3 >"$work/line.dat"
    grep '^MiniEditTypedLetter ' "$work/cost.dat" | cut -d' ' -f2,3 >"$work/mini.dat"
    gnuplot <<PLOT
set terminal png size 900,420
set output "$here/cost.png"
set multiplot layout 1,2 title "Time per typed letter, handled and repainted"
set logscale xy
set grid
set xlabel "main line length (bytes)"
set ylabel "microseconds per key"
plot "$work/line.dat" using 1:2 with linespoints title "main line editor"
set xlabel "Mini-edit lines"
plot "$work/mini.dat" using 1:2 with linespoints title "Mini-edit"
unset multiplot
PLOT
    echo "plot: $here/cost.png"
fi
