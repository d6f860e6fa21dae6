#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Zemba timed from outside, as its user sees it, beside its peers in the same run: the Xlib
# floor (a bare Xlib window drawing its line with the server's font), the Qt floor (one QWidget
# repainting its line of glyphs and two numbers), a bare Qt main window with one line edit (all
# built the same way) and Vim in xterm with its Hebrew typing. Everything runs under one Xvfb
# server; bench/xkeytimer sends the keys (XTEST) and watches the screen's updates (DAMAGE).
# Runs alternate between the sides. Keys go in twice: press and release back to back (the
# main rows), and held down for HOLD_MS as a typist holds them (the held rows).
#
#   bash bench/outside.sh BUILD [OUT]
#
# OUT (default bench/results) receives the raw lines of every run, the tables and the .dat
# files for the plots. Environment: RUNS (11), LAT_KEYS (200), CPU_KEYS (2000), HOLD_MS (60),
# HELD_CPU_KEYS (500), HELD_SIDES (floor qtfloor zemba vim), SWEEP_RUNS (3), LINE_SIZES,
# MINI_SIZES, BARE_LINE_MAX (the longest line the bare line edit is swept to, 100000: it lays
# out its whole line on every key, seconds a key at 1,000,000 bytes), SWEEP=0 to leave out
# the sweeps over line length and line count,
# RUN_TIMEOUT (seconds a run may take, 900), REPORT_ONLY=1 to make the tables and the plot
# again from the raw lines already in OUT, MAIN=0 to keep OUT's main table and measure only
# the sweeps, SWEEPS to measure only one of them (line, mini), STARTUP_ONLY=1 to measure only the start-up (with ZEMBA_BEFORE=PROGRAM, of a
# second build of Zemba too; in the main table too), SIDES to measure only some sides (floor,
# qtfloor, bare, zemba, before, vim).
set -eu
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out=${2:-$here/results}
runs=${RUNS:-11}
lat_keys=${LAT_KEYS:-200}
cpu_keys=${CPU_KEYS:-2000}
hold_ms=${HOLD_MS:-60}
held_cpu_keys=${HELD_CPU_KEYS:-500}
sweep_runs=${SWEEP_RUNS:-3}
line_sizes=${LINE_SIZES:-100 1000 10000 100000 1000000}
# 500,000 lines of 60 bytes and CR LF are 31 MB, within the paste limit of 32 MiB.
mini_sizes=${MINI_SIZES:-100 1000 10000 100000 500000}
bare_line_max=${BARE_LINE_MAX:-100000}
timer="$build/bench/xkeytimer"
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
xvfb=""
clip=""
source "$here/xvfb_session.sh"
trap 'end_session "$work" "$clip"' EXIT

start_xvfb "$work"
cd "$work" # Vim's swap files go here

# Zemba's options: the English keyboard (the keys typed are the phonetic keys of the English
# keyboard, as Vim's hkmap takes them). No font is named: the main line has its design font,
# the program's own Web Hebrew Monospace, as on a first start.
measured_options "$work/config"
export XDG_CONFIG_HOME="$work/config"

# The key stream: the phonetic keys of the English keyboard, a space after every five, Enter
# after every 60 (Zemba's line then goes, as the bare line edit's does; Vim opens a new line).
# The sweeps type the same keys without Enter, into the long line or text loaded first.
keystream() { # LINE_LENGTH (0: no Enter)
    awk -v len="$1" 'BEGIN { srand(7); table = "abgdhozHtiCclMmNnsyPpXxkrST"; col = 0;
        for (i = 0; i < 4000; i++) {
            printf "%s", (col % 6 == 5) ? " " : substr(table, int(rand() * 27) + 1, 1);
            if (++col == len) { printf "\n"; col = 0 } } }'
}
keystream 60 >"$work/keys"
keystream 0 >"$work/keys-noenter"

vim_cmd=(env LC_ALL=C xterm -fa 'DejaVu Sans Mono' -fs 11 -e vim -u NONE -N -i NONE -c 'set enc=latin1 fenc=latin1 hkmap hkmapp revins')
bare_cmd=("$build/bench/bench_bare_window" 2000000)
floor_cmd=("$build/bench/bench_xlib_floor")
qtfloor_cmd=("$build/bench/bench_qt_floor")
zemba_cmd=("$build/zemba")

# xterm in the C locale shows Vim's Latin-1 bytes as Latin-1 letters, one glyph a byte (no
# Hebrew font is needed for that, and the drawing is the same work).

# One run of one side: xkeytimer's line of name=value pairs, prefixed by the side's name.
measure() { # NAME LAT CPU PREP [XKEYTIMER OPTIONS...] -- COMMAND...
    local name=$1 lat=$2 cpu=$3 prep=$4
    shift 4
    local extra=()
    while [ "$1" != -- ]; do extra+=("$1"); shift; done
    # SHOTS=DIR keeps a picture of the screen at the end of each run, to check what was typed.
    [ -n "${SHOTS:-}" ] && extra+=(--before-exit "import -window root '$SHOTS/${name//\//-}.png'")
    local line rc=0
    # Vim ended by a signal leaves its swap file, which the next Vim would ask about.
    rm -f "$work"/.*.sw?
    line=$(timeout "${RUN_TIMEOUT:-900}" "$timer" --server-pid "$xvfb" --key-file "${keyfile:-$work/keys}" --latency "$lat" --cpu "$cpu" \
        ${prep:+--prep "$prep"} "${extra[@]}" "$@" 2>"$work/err") || rc=$?
    # Status 3: some key drew nothing within 5 s; the line says how many (missed=N).
    if [ "$rc" = 0 ] || [ "$rc" = 3 ]; then
        echo "side=$name $line"
    else
        echo "xkeytimer failed for $name: $line $(cat "$work/err")" >&2
        echo "side=$name failed=1 $line"
    fi
}

# The median of field NAME over the lines of side SIDE in FILE.
median() { # FILE SIDE NAME
    awk -v side="side=$2" -v name="$3" '$1 == side && !/failed=1/ {
        for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == name) print kv[2] } }' "$1" |
        sort -g | awk '{ v[NR] = $1 } END { if (!NR) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
            else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }

echo "== machine"
echo "$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -sr)"
echo "Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo '?'), $(vim --version | head -n1 | cut -d'(' -f1), xterm $(xterm -v)"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg); $(taskset -pc $$ | sed 's/.*: /CPUs allowed: /')"
echo "commit: $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo '?')${ZEMBA_BEFORE:+, before: $ZEMBA_BEFORE}"

# ---- start-up alone (STARTUP_ONLY=1): bare and Zemba in turn, no keys; ZEMBA_BEFORE=PROGRAM
# adds another build of Zemba as a third side, to compare two builds in one run ----
if [ -n "${STARTUP_ONLY:-}" ]; then
    raw="$out/startup.txt"
    if [ -z "${REPORT_ONLY:-}" ]; then
        : >"$raw"
        for r in $(seq 0 "$runs"); do # run 0 warms the caches and is not counted
            dest="$raw"
            [ "$r" = 0 ] && dest=/dev/null
            measure bare 0 0 "" -- "${bare_cmd[@]}" >>"$dest"
            measure zemba 0 0 "" -- "${zemba_cmd[@]}" >>"$dest"
            [ -n "${ZEMBA_BEFORE:-}" ] && measure zemba-before 0 0 "" -- "$ZEMBA_BEFORE" >>"$dest"
        done
        echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
    fi
    {
        echo "== start-up, medians of $runs alternating runs under Xvfb"
        printf '%-16s %12s %12s %12s %12s %12s\n' "" "bare Qt" "Zemba" "Zemba/bare" "before" "before/bare"
        for f in startup_us startup_cpu_us map_us rss_kb; do
            b=$(median "$raw" bare $f); z=$(median "$raw" zemba $f); o=$(median "$raw" zemba-before $f)
            printf '%-16s %12s %12s %12s %12s %12s\n' "$f" "$b" "$z" "$(ratio "$z" "$b")" "$o" "$(ratio "$o" "$b")"
        done
    } | tee "$out/startup.table"
    exit 0
fi

# ---- the main table: start-up, latency, CPU per key, image updates ----
# SIDES chooses the sides measured (all by default: floor qtfloor bare zemba before vim).
side() { [[ " ${SIDES:-floor qtfloor bare zemba before vim} " == *" $1 "* ]]; }
# A side's held row: the same keys, each held down for HOLD_MS (start-up and latency are the
# main rows').
held() { # NAME PREP -- COMMAND...
    local name=$1 prep=$2
    shift 3
    [[ " ${HELD_SIDES:-floor qtfloor zemba vim} " == *" $name "* ]] || return 0
    measure "$name-held" 0 "$held_cpu_keys" "$prep" --hold "$hold_ms" -- "$@"
}
raw="$out/main.txt"
if [ -z "${REPORT_ONLY:-}" ] && [ "${MAIN:-1}" != 0 ]; then
: >"$raw"
for r in $(seq 0 "$runs"); do # run 0 warms the caches and is not counted
    dest="$raw"
    [ "$r" = 0 ] && dest=/dev/null
    if side bare; then
        measure bare "$lat_keys" "$cpu_keys" "" -- "${bare_cmd[@]}" >>"$dest"
        held bare "" -- "${bare_cmd[@]}" >>"$dest"
    fi
    if side floor && [ -x "${floor_cmd[0]}" ]; then
        measure floor "$lat_keys" "$cpu_keys" "" -- "${floor_cmd[@]}" >>"$dest"
        held floor "" -- "${floor_cmd[@]}" >>"$dest"
    fi
    if side qtfloor; then
        measure qtfloor "$lat_keys" "$cpu_keys" "" -- "${qtfloor_cmd[@]}" >>"$dest"
        held qtfloor "" -- "${qtfloor_cmd[@]}" >>"$dest"
    fi
    if side zemba; then
        measure zemba "$lat_keys" "$cpu_keys" "" -- "${zemba_cmd[@]}" >>"$dest"
        held zemba "" -- "${zemba_cmd[@]}" >>"$dest"
    fi
    if side before && [ -n "${ZEMBA_BEFORE:-}" ]; then
        measure zemba-before "$lat_keys" "$cpu_keys" "" -- "$ZEMBA_BEFORE" >>"$dest"
        held zemba-before "" -- "$ZEMBA_BEFORE" >>"$dest"
    fi
    if side vim; then
        measure vim "$lat_keys" "$cpu_keys" "i" -- "${vim_cmd[@]}" >>"$dest"
        held vim "i" -- "${vim_cmd[@]}" >>"$dest"
    fi
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
fi

# The spread of field NAME over the runs of side SIDE: the lowest and the highest.
spread() { # FILE SIDE NAME
    awk -v side="side=$2" -v name="$3" '$1 == side && !/failed=1/ {
        for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == name) print kv[2] } }' "$1" |
        sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { if (!NR) print "-"; else print lo ".." hi }'
}

# The ratio of field NAME of side A to side B within each run (the k-th line of A beside the
# k-th of B: measured minutes apart, so they share the machine's load of the moment), as the
# median of the runs and the lowest..highest.
run_ratio() { # FILE A B NAME
    awk -v a="side=$2" -v b="side=$3" -v name="$4" '
        function value(   i, kv) { if (/failed=1/) return "";
            for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == name) return kv[2] }; return "" }
        $1 == a { va[++na] = value() } $1 == b { vb[++nb] = value() }
        END { for (k = 1; k <= na && k <= nb; k++) if (va[k] != "" && vb[k] + 0 > 0) print va[k] / vb[k] }' "$1" |
        sort -g | awk '{ v[NR] = $1 } END { if (!NR) { print "-"; exit }
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.2f (%.2f..%.2f)", m, v[1], v[NR] }'
}

table() {
    local sides="floor qtfloor bare zemba zemba-before vim"
    echo "== medians of $runs alternating runs under Xvfb (lowest..highest below each)"
    printf '%-22s %11s %11s %11s %11s %11s %11s %8s %8s %8s %8s\n' "" "Xlib floor" "Qt floor" "bare Qt" "Zemba" "before" "Vim+xterm" \
        "Z/bare" "Z/Qtfl" "Z/Vim" "Z/Xlibfl"
    row() { # SUFFIX FIELD
        local m=() s=() side
        for side in $sides; do
            m+=("$(median "$raw" "$side$1" "$2")")
            s+=("$(spread "$raw" "$side$1" "$2")")
        done
        printf '%-22s %11s %11s %11s %11s %11s %11s %8s %8s %8s %8s\n' "$2" "${m[@]}" "$(ratio "${m[3]}" "${m[2]}")" \
            "$(ratio "${m[3]}" "${m[1]}")" "$(ratio "${m[3]}" "${m[5]}")" "$(ratio "${m[3]}" "${m[0]}")"
        printf '%-22s %11s %11s %11s %11s %11s %11s\n' "" "${s[@]}"
    }
    for f in startup_us startup_cpu_us rss_kb lat_med_us lat_p99_us lat_updates_per_key cpu_prog_us cpu_x_us cpu_us updates_per_key; do
        row "" $f
    done
    echo "== the same sides, each key held down for $hold_ms ms ($held_cpu_keys keys a run)"
    for f in cpu_prog_us cpu_x_us cpu_us updates_per_key; do row -held $f; done
    echo "== Zemba / bare Qt within each run: median (lowest..highest)"
    for f in startup_us startup_cpu_us rss_kb; do printf '%-16s %s\n' $f "$(run_ratio "$raw" zemba bare $f)"; done
    echo "== Zemba / Qt floor within each run: median (lowest..highest)"
    printf '%-16s %s\n' lat_med_us "$(run_ratio "$raw" zemba qtfloor lat_med_us)"
    echo "== CPU per key (program + X server), Zemba / side within each run: median (lowest..highest)"
    printf '%-10s %-24s %-24s %-24s %-24s\n' "" "bare Qt" "Qt floor" "Vim+xterm" "Xlib floor"
    for suffix in "" -held; do
        label="keys whole"
        [ -n "$suffix" ] && label="keys held"
        printf '%-10s %-24s %-24s %-24s %-24s\n' "$label" "$(run_ratio "$raw" "zemba$suffix" "bare$suffix" cpu_us)" \
            "$(run_ratio "$raw" "zemba$suffix" "qtfloor$suffix" cpu_us)" "$(run_ratio "$raw" "zemba$suffix" "vim$suffix" cpu_us)" \
            "$(run_ratio "$raw" "zemba$suffix" "floor$suffix" cpu_us)"
    done
}
table | tee "$out/main.table"

# ---- sweeps: a key against the main line's length and the Mini-edit's line count ----
[ "${SWEEP:-1}" = 0 ] && exit 0
# Hebrew words, as Unicode on the clipboard (Zemba and the line edit take them from there)
# and as Web Hebrew bytes in a file for Vim (enc=latin1).
hebrew_line() { # BYTES
    awk -v n="$1" 'BEGIN { w = "\xf9\xec\xe5\xed "; s = w; while (length(s) < n) s = s s; print substr(s, 1, n) }'
}
# Lines end in CR LF, the Mini-edit's line break (a lone LF is an ordinary byte there: lines
# that end in LF alone make one paragraph of the whole text, which wraps again to its end
# after every key); Vim reads the same file in its DOS format.
hebrew_lines() { # COUNT
    awk -v n="$1" 'BEGIN { w = "\xf9\xec\xe5\xed "; s = ""; while (length(s) < 60) s = s w;
        for (i = 0; i < n; i++) printf "%s\r\n", s }'
}
# The long line goes on the clipboard as Unicode (UTF8_STRING), the Mini-edit's lines as the
# Web Hebrew bytes themselves (STRING): as UTF-8 every Hebrew letter takes two bytes, and
# 500,000 lines would be 55 MB, over the paste limit.
clipboard() { # FILE UTF8_STRING|STRING
    if [ -n "$clip" ]; then kill "$clip" 2>/dev/null || true; wait "$clip" 2>/dev/null || true; fi
    if [ "$2" = UTF8_STRING ]; then iconv -f ISO-8859-8 -t UTF-8 "$1" >"$1.clip"; else cp "$1" "$1.clip"; fi
    # -quiet keeps xclip in the foreground (it serves the clipboard until it is ended).
    xclip -quiet -selection clipboard -t "$2" -i "$1.clip" >/dev/null 2>&1 &
    clip=$!
    sleep 0.3
}
keyfile="$work/keys-noenter"
sweep_keys=${SWEEP_LAT_KEYS:-30}
sweep_cpu=${SWEEP_CPU_KEYS:-300}
# SWEEPS chooses the sweeps measured (both by default: line mini).
sweep() { [[ " ${SWEEPS:-line mini} " == *" $1 "* ]]; }
if [ -z "${REPORT_ONLY:-}" ] && sweep line; then
: >"$out/line.txt"
for size in $line_sizes; do
    LC_ALL=C hebrew_line "$size" | head -c "$size" >"$work/line"
    clipboard "$work/line" UTF8_STRING
    for r in $(seq "$sweep_runs"); do
        measure "zemba/$size" "$sweep_keys" "$sweep_cpu" "C-v wait:300" -- "${zemba_cmd[@]}" >>"$out/line.txt"
        if [ "$size" -le "$bare_line_max" ]; then
            measure "bare/$size" "$sweep_keys" "$sweep_cpu" "C-v wait:300" -- "${bare_cmd[@]}" >>"$out/line.txt"
        fi
        measure "vim/$size" "$sweep_keys" "$sweep_cpu" "A" -- "${vim_cmd[@]}" "$work/line" >>"$out/line.txt"
    done
done
fi
if [ -z "${REPORT_ONLY:-}" ] && sweep mini; then
: >"$out/mini.txt"
for size in $mini_sizes; do
    LC_ALL=C hebrew_lines "$size" >"$work/lines"
    clipboard "$work/lines" STRING
    for r in $(seq "$sweep_runs"); do
        # Expand (Shift+Tab twice from the line, Space) opens the Mini-edit; Paste Rev (Alt+V)
        # loads the clipboard's lines into it (the keys then go to its text).
        measure "zemba/$size" "$sweep_keys" "$sweep_cpu" "S-Tab S-Tab space M-v wait:300" \
            --focus-last -- "${zemba_cmd[@]}" >>"$out/mini.txt"
        measure "vim/$size" "$sweep_keys" "$sweep_cpu" "i" -- "${vim_cmd[@]}" "$work/lines" >>"$out/mini.txt"
    done
done
fi

# Medians per side and size, one .dat file per side for gnuplot: size latency p99 cpu updates.
for kind in line mini; do
    for side in zemba bare vim; do
        : >"$out/$kind-$side.dat"
        sizes=$line_sizes
        [ $kind = mini ] && sizes=$mini_sizes
        for size in $sizes; do
            m=$(median "$out/$kind.txt" "$side/$size" lat_med_us)
            [ "$m" = - ] && continue
            echo "$size $m $(median "$out/$kind.txt" "$side/$size" lat_p99_us) $(median "$out/$kind.txt" "$side/$size" cpu_us) $(median "$out/$kind.txt" "$side/$size" updates_per_key)" >>"$out/$kind-$side.dat"
        done
    done
done
{
    echo "== a key against the main line's length (medians of $sweep_runs runs): size latency_us p99_us cpu_us updates"
    for side in zemba bare vim; do echo "-- $side"; cat "$out/line-$side.dat"; done
    echo "== a key against the Mini-edit's line count (medians of $sweep_runs runs)"
    for side in zemba vim; do echo "-- $side"; cat "$out/mini-$side.dat"; done
} | tee "$out/sweep.table"

if command -v gnuplot >/dev/null; then
    gnuplot <<PLOT
set terminal png size 1000,760
set output "$here/keys.png"
set multiplot layout 2,2 title "A typed key, seen from outside (Xvfb): latency to the first image update and CPU (program + X server)"
set logscale xy
set grid
set key top left
set xlabel "main line length (bytes)"
set ylabel "latency, microseconds (median)"
plot "$out/line-zemba.dat" using 1:2 with linespoints title "Zemba", \
     "$out/line-bare.dat" using 1:2 with linespoints title "bare QLineEdit", \
     "$out/line-vim.dat" using 1:2 with linespoints title "Vim in xterm"
set ylabel "CPU per key, microseconds"
plot "$out/line-zemba.dat" using 1:4 with linespoints title "Zemba", \
     "$out/line-bare.dat" using 1:4 with linespoints title "bare QLineEdit", \
     "$out/line-vim.dat" using 1:4 with linespoints title "Vim in xterm"
set xlabel "Mini-edit lines (60 bytes each)"
set ylabel "latency, microseconds (median)"
plot "$out/mini-zemba.dat" using 1:2 with linespoints title "Zemba Mini-edit", \
     "$out/mini-vim.dat" using 1:2 with linespoints title "Vim in xterm"
set ylabel "CPU per key, microseconds"
plot "$out/mini-zemba.dat" using 1:4 with linespoints title "Zemba Mini-edit", \
     "$out/mini-vim.dat" using 1:4 with linespoints title "Vim in xterm"
unset multiplot
PLOT
    echo "plot: $here/keys.png"
fi
