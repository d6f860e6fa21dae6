#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a large copy out of the Mini-edit costs, seen from outside: the program is started
# under Xvfb, lines are pasted into the Mini-edit with Paste Rev as a user would, and then
# copied with the user's keys. Read from /proc: the growth of the peak resident memory
# (VmHWM) over the copy, the time from the keys to the program's last CPU time for it (the
# user waits that long: a long Copy Unicode is read on threads of its own while the window
# waits, and the rest of the copy is made on the window's thread), and the time until the
# clipboard process serves the copy. The copy is then read back from the
# clipboard and its SHA-256 printed, to compare builds byte for byte.
#
#   bash bench/copy_unicode.sh PROGRAM LINES [KIND] [COMMAND]
#     LINES    lines of 60 bytes ending in CR LF (541200 lines: 32 MiB, the paste limit)
#     KIND     hebrew: Hebrew words and spaces (the default)
#              mixed: every line "שלום 123 abc, עולם!" and Hebrew words (read by the whole
#              bidirectional algorithm)
#     COMMAND  unicode: Copy Unicode, Ctrl+Shift+C (the default); all: Copy All, Alt+Y
#
# Prints one line of name=value pairs. With RUNS=N it makes N runs (each its own server and
# program) after one that is not counted, writes their lines to OUT (bench/results unless
# told)/copy_unicode.txt and prints the medians, each with its lowest and highest run.
set -eu
prog=$1 lines=$2 kind=${3:-hebrew} command=${4:-unicode}
here=$(cd "$(dirname "$0")" && pwd)
if [ -n "${RUNS:-}" ]; then
    out=${OUT:-$here/results}
    mkdir -p "$out"
    : >"$out/copy_unicode.txt"
    for run in $(seq 0 "$RUNS"); do # run 0 warms the caches and is not counted
        line=$(RUNS="" bash "$0" "$@")
        [ "$run" = 0 ] || echo "run=$run $line" >>"$out/copy_unicode.txt"
    done
    awk '
    function field(name,   i, kv) { for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == name) return kv[2] } }
    { n++; served[n] = field("served_s"); busy[n] = field("busy_s"); grow[n] = field("peak_growth_kb") * 1024 / field("bytes")
      sums[field("sha256")] = 1; head = field("command") " " field("kind") " " field("lines") " lines (" field("bytes") " bytes)" }
    function median(a,   i, j, t, v) { for (i = 1; i <= n; i++) v[i] = a[i] + 0
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      lo = v[1]; hi = v[n]; return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
    END {
      k = 0; for (s in sums) k++
      printf "== %s, medians of %d runs (lowest..highest)\n", head, n
      printf "served after   %.3f s (%.3f..%.3f)\n", median(served), lo, hi
      printf "last CPU time  %.3f s (%.3f..%.3f)\n", median(busy), lo, hi
      printf "peak growth    %.2f x the text (%.2f..%.2f)\n", median(grow), lo, hi
      printf "checksums      %s\n", k == 1 ? "the same in every run" : "DIFFER between runs"
    }' "$out/copy_unicode.txt" | tee "$out/copy_unicode.table"
    exit 0
fi
work=$(mktemp -d)
xvfb="" app="" clip=""
source "$here/xvfb_session.sh"
trap 'end_session "$work" "$clip" "$app"' EXIT
start_xvfb "$work"
start_measured "$work" "$prog"
# Web Hebrew bytes, in the Mini-edit's reading order.
python3 -c 'import sys
n, kind = int(sys.argv[1]), sys.argv[2]
hebrew = bytes([0xF9, 0xEC, 0xE5, 0xED, 0x20]) * 12
mixed = (bytes([0xF9, 0xEC, 0xE5, 0xED]) + b" 123 abc, " + bytes([0xF2, 0xE5, 0xEC, 0xED])
         + b"! " + bytes([0xF9, 0xEC, 0xE5, 0xED, 0x20]) * 8)[:60]
line = mixed if kind == "mixed" else hebrew
sys.stdout.buffer.write((line + b"\r\n") * n)' "$lines" "$kind" >"$work/text"
xclip -quiet -selection clipboard -t STRING -i -loops 0 <"$work/text" >/dev/null 2>&1 &
clip=$!
sleep 0.5
xdotool windowfocus --sync "$win"
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab space # Expand, from the keyboard
sleep 1
mini=$(xdotool search --onlyvisible --name 'Zemba Mini-edit' | head -n1)
xdotool windowfocus --sync "$mini"
xdotool key alt+v # Paste Rev
quiet
# The paste's source is given up first, so that a copy served is the program's.
kill "$clip" 2>/dev/null || true
wait "$clip" 2>/dev/null || true
clip=""
hwm0=$(kb VmHWM)
start=$(date +%s.%N)
if [ "$command" = unicode ]; then xdotool key ctrl+shift+c; else xdotool key alt+y; fi
# Until the clipboard has an owner that serves the copy (the clipboard process, or the
# program itself where that process cannot start).
served=""
for _ in $(seq 1000); do
    if xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -q UTF8_STRING; then
        served=$(date +%s.%N)
        break
    fi
    sleep 0.01
done
quiet
end=$busy_until
hwm1=$(kb VmHWM)
target=UTF8_STRING
[ "$command" = unicode ] || target=STRING
sum=$(xclip -selection clipboard -o -t "$target" | sha256sum | cut -c1-16)
bytes=$(stat -c %s "$work/text")
[ -n "$served" ] || { echo "the copy was not served within 10 s" >&2; exit 1; }
echo "command=$command kind=$kind lines=$lines bytes=$bytes peak_growth_kb=$((hwm1 - hwm0)) hwm0_kb=$hwm0 hwm1_kb=$hwm1 busy_s=$(echo "$end - $start" | bc) served_s=$(echo "$served - $start" | bc) target=$target sha256=$sum"
