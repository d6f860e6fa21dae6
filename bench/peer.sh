#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The key-file comparison: one file of phonetic keys typed into Zemba and into Vim's Hebrew
# typing (hkmap, hkmapp, revins), whole process each, runs alternating.
#
# What each side does per key:
#   Vim    runs on a pseudo-terminal (bench/ptyrun, 80x24), reads the keys from the
#          file (-s), maps each to a Hebrew letter and inserts it. It redraws only when no
#          key is waiting, so with the keys in a file it draws its first and last screens
#          and nothing between; nothing draws pixels (the terminal's output goes to a file).
#   Zemba  the real main window (offscreen platform, Expand on so every line collects in the
#          Mini-edit), one key at a time: the key is handled (conversion, placement, final
#          letters, position labels) and the window painted into its image before the next.
# The two sides do not type exactly the same text: Vim's phonetic map differs from Zemba's
# English keyboard and Vim makes no final letters. The comparison is keys per second, each
# side doing its whole job per key; the outside-in figures (outside.sh) are the fair ones.
set -eu
build=${1:-build}
runs=${RUNS:-5}
keys=${KEYS:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Phonetic keys of the English keyboard, a space after every five, 60 keys and Enter a line.
awk -v n="$keys" 'BEGIN {
    srand(7); table = "abgdhozHtiCclMmNnsyPpXxkrST"; col = 0;
    for (i = 0; i < n; i++) {
        c = (col % 6 == 5) ? " " : substr(table, int(rand() * 27) + 1, 1);
        printf "%s", c; col++;
        if (col == 60) { printf "\n"; col = 0 }
    }
}' >"$work/keys"
{ printf 'i'; cat "$work/keys"; printf '\033:w! %s\n:qa!\n' "$work/vim.out"; } >"$work/vimkeys"

export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen TERM=xterm
mkdir -m 700 "$work/run"; export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$work/config/zemba"
printf '[Editor]\r\nKeyboard=English\r\n' >"$work/config/zemba/ZEMBA.INI"

# Wall and CPU time (user + system, children included) of one command, in microseconds.
timed() { # OUT -- COMMAND...
    local out=$1; shift 2
    local t0 t1
    t0=$(date +%s%N)
    /usr/bin/env time -f '%U %S' -o "$work/cpu" "$@"
    t1=$(date +%s%N)
    echo "$(( (t1 - t0) / 1000 )) $(awk '{ printf "%d", ($1 + $2) * 1e6 }' "$work/cpu")" >>"$out"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
vim_cmd=(vim -u NONE -N -i NONE -c 'set enc=latin1 fenc=latin1 hkmap hkmapp revins' -s "$work/vimkeys")
: >"$work/vim.t"; : >"$work/zemba.t"
for _ in $(seq "$runs"); do
    timed "$work/vim.t" -- "$build/bench/ptyrun" "${vim_cmd[@]}" >"$work/vim.tty"
    timed "$work/zemba.t" -- "$build/bench/bench_keyfile" "$work/keys" >"$work/zemba.out" 2>/dev/null
done
[ -s "$work/vim.out" ] || { echo "Vim did not write its text"; exit 1; }
vim_w=$(cut -d' ' -f1 "$work/vim.t" | median); vim_c=$(cut -d' ' -f2 "$work/vim.t" | median)
z_w=$(cut -d' ' -f1 "$work/zemba.t" | median); z_c=$(cut -d' ' -f2 "$work/zemba.t" | median)
echo "== $keys keys in lines of 60, whole process, median of $runs alternating runs"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(vim --version | head -n1 | cut -d'(' -f1), load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-46s %10s %10s %14s %14s\n' "program" "wall (s)" "CPU (s)" "wall/key (us)" "CPU/key (us)"
printf '%-46s %10.2f %10.2f %14.1f %14.1f\n' "Vim on a pty (hkmap hkmapp revins)" \
    "$(echo "$vim_w/1000000" | bc -l)" "$(echo "$vim_c/1000000" | bc -l)" "$(echo "$vim_w/$keys" | bc -l)" "$(echo "$vim_c/$keys" | bc -l)"
printf '%-46s %10.2f %10.2f %14.1f %14.1f\n' "Zemba (offscreen, painting every key)" \
    "$(echo "$z_w/1000000" | bc -l)" "$(echo "$z_c/1000000" | bc -l)" "$(echo "$z_w/$keys" | bc -l)" "$(echo "$z_c/$keys" | bc -l)"
printf '%-46s %10.2f %10.2f\n' "ratio Zemba / Vim" "$(echo "$z_w/$vim_w" | bc -l)" "$(echo "$z_c/$vim_c" | bc -l)"
echo "Vim wrote $(stat -c %s "$work/vim.tty") bytes of terminal output in the last run, $(echo "$(stat -c %s "$work/vim.tty") / $keys" | bc -l | cut -c1-5) per key"
echo "Vim's text: $(wc -l <"$work/vim.out") lines; Zemba: $(cat "$work/zemba.out")"
