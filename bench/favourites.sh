#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a large favourites file costs, seen from outside: Zemba started with an empty ZEMBA.FAV
# and with one of PHRASES phrases (100,000 unless told; 60 bytes each and CR LF, each its own),
# runs alternating under one Xvfb server, timed by bench/xkeytimer as outside.sh times a
# start-up: to the first image of the program's window, the CPU time used by then and the peak
# resident memory (VmHWM) at that moment. Each run also opens the long list (Alt+Down on it,
# Shift+Tab from the line reaching it) and closes it again (Escape), timed from the key
# to the first image after it.
# Then the file of the most phrases the limits allow: EMPTY_LINES empty lines (33,000,000 unless
# told; a byte each, LF), whose start-up message says it would be too large saved with CR LF.
# Its peak and resident memory are read from /proc at the message and once the message is
# answered and the program has gone quiet, with the program's own at an empty file beside
# them.
#
#   bash bench/favourites.sh BUILD [OUT]
#
# OUT (default bench/results) receives the raw lines (favourites.txt) and the table
# (favourites.table). Environment: RUNS (11), PHRASES (100000), ZEMBA=PROGRAM to time another
# build of Zemba than BUILD's.
set -eu
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out=${2:-$here/results}
runs=${RUNS:-11}
phrases=${PHRASES:-100000}
prog=${ZEMBA:-$build/zemba}
timer="$build/bench/xkeytimer"
[ -x "$timer" ] || { echo "no $timer (make bench installs its libraries)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
xvfb=""
source "$here/xvfb_session.sh"
trap 'end_session "$work"' EXIT
start_xvfb "$work"

for kind in empty long; do measured_options "$work/$kind"; done
: >"$work/empty/zemba/ZEMBA.FAV"
# Hebrew words in Web Hebrew bytes and the phrase's number: no two phrases alike.
awk -v n="$phrases" 'BEGIN { w = "\xf9\xec\xe5\xed "; s = ""; while (length(s) < 54) s = s w;
    for (i = 0; i < n; i++) printf "%s %05d\r\n", substr(s, 1, 54), i }' >"$work/long/zemba/ZEMBA.FAV"
file_bytes=$(stat -c %s "$work/long/zemba/ZEMBA.FAV")

echo "== $phrases phrases, $file_bytes bytes; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $(taskset -pc $$ | sed 's/.*: /CPUs allowed: /')"
echo "commit: $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo '?'), program: $prog"
: >"$out/favourites.txt"
# One start under the timer; status 3 says some key drew nothing within 5 s (missed=N).
timed() { # CONFIG XKEYTIMER-OPTIONS...
    local config=$1 rc=0 line
    shift
    line=$(XDG_CONFIG_HOME="$config" "$timer" --server-pid "$xvfb" "$@" -- "$prog") || rc=$?
    [ "$rc" = 0 ] || [ "$rc" = 3 ] || { echo "xkeytimer failed: $line" >&2; exit 1; }
    echo "$line"
}
: >"$out/favourites.txt"
for run in $(seq 0 "$runs"); do # run 0 warms the caches and is not counted
    dest="$out/favourites.txt"
    [ "$run" = 0 ] && dest=/dev/null
    for kind in empty long; do
        echo "side=$kind run=$run $(timed "$work/$kind" --latency 0 --cpu 0)" >>"$dest"
    done
    echo "side=open run=$run $(timed "$work/long" --prep "S-Tab" --latency 10 \
        --latency-tokens "M-Down Escape")" >>"$dest"
done

# Medians over the runs, each with its spread (lowest..highest run).
awk -v bytes="$file_bytes" -v phrases="$phrases" '
function field(name,   i, kv) { for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == name) return kv[2] } }
{ s = field("side"); k = ++n[s]
  for (i = 2; i <= NF; i++) { split($i, kv, "="); v[s, kv[1], k] = kv[2] } }
function median(s, f,   i, j, t, a, k) { k = n[s]; for (i = 1; i <= k; i++) a[i] = v[s, f, i] + 0
  for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
  lo = a[1]; hi = a[k]; return (k % 2) ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2 }
END {
  printf "| %d phrases (%d bytes), medians of %d runs | empty file | spread | long file | spread | long / empty |\n", phrases, bytes, n["long"]
  printf "|---|---|---|---|---|---|\n"
  split("startup_us startup_cpu_us rss_kb", fs, " ")
  for (f = 1; f <= 3; f++) {
    e = median("empty", fs[f]); elo = lo; ehi = hi; l = median("long", fs[f])
    printf "| %s | %d | %d..%d | %d | %d..%d | %.2f |\n", fs[f], e, elo, ehi, l, lo, hi, e ? l / e : 0
    if (fs[f] == "rss_kb") grow = (l - e) * 1024
  }
  printf "| peak memory grown by the file | | | %.1f MiB | | %.2f x the file |\n", grow / 1048576, grow / bytes
  o = median("open", "lat_token0_med_us"); printf "| opening the list (Alt+Down) to its first image, us | | | %.0f | %.0f..%.0f | |\n", o, lo, hi
  c = median("open", "lat_token1_med_us"); printf "| closing it (Escape), us | | | %.0f | %.0f..%.0f | |\n", c, lo, hi
}' "$out/favourites.txt" | tee "$out/favourites.table"

# ---- the most phrases: a file of empty lines ----
empty_lines=${EMPTY_LINES:-33000000}
mkdir -p "$work/config/zemba"
head -c "$empty_lines" /dev/zero | tr '\0' '\n' >"$work/config/zemba/ZEMBA.FAV"
start_measured "$work" "$prog"
quiet
at_message="$(kb VmHWM) $(kb VmRSS)"
xdotool key Return
quiet
after="$(kb VmHWM) $(kb VmRSS)"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
empty_kb=$(awk '$1 == "side=empty" { for (i = 2; i <= NF; i++) if ($i ~ /^rss_kb=/) { split($i, kv, "="); print kv[2] } }' \
    "$out/favourites.txt" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
{
    echo "== $empty_lines empty lines ($empty_lines bytes): peak and resident KiB; an empty file's peak at the first frame: $empty_kb KiB"
    read -r hwm rss <<<"$at_message"
    echo "at the message:      peak $hwm  resident $rss"
    read -r hwm rss <<<"$after"
    echo "after it, quiet:     peak $hwm  resident $rss  (resident less the empty file's: $(( (rss - empty_kb) * 1024 / empty_lines )).$(( (rss - empty_kb) * 10240 / empty_lines % 10 )) x the file)"
} | tee "$out/favourites-empty-lines.table"
