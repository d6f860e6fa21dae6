#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory a paste costs, seen from outside: the program is started under Xvfb, a text is put
# on the clipboard (xclip), pasted with the keys a user presses, and the resident memory is
# read from /proc before the paste and once the program has gone quiet after it (no CPU time
# used for half a second): the growth of the peak (VmHWM) and of what stays (VmRSS), and the
# time from the keys to the program's last CPU time for the paste.
#
#   bash bench/paste_memory.sh PROGRAM line BYTES     a line of Hebrew words as Unicode,
#                                                     Ctrl+V into the main line
#   bash bench/paste_memory.sh PROGRAM bytes BYTES    the same as Web Hebrew bytes (STRING)
#   bash bench/paste_memory.sh PROGRAM mini LINES     lines of 60 bytes ending in CR LF, Paste
#                                                     Rev into the Mini-edit (Expand checked)
set -eu
prog=$1 what=$2 size=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb="" app="" clip=""
source "$here/xvfb_session.sh"
trap 'end_session "$work" "$clip" "$app"' EXIT
start_xvfb "$work"
start_measured "$work" "$prog"
# The text: Hebrew words as Unicode for the line; Web Hebrew bytes for the Mini-edit.
if [ "$what" = line ]; then
    python3 -c 'import sys
n = int(sys.argv[1]); w = "שלום עולם "; s = (w * (n // len(w) + 1))[:n]
sys.stdout.write(s)' "$size" >"$work/text"
    mime=UTF8_STRING
elif [ "$what" = bytes ]; then
    python3 -c 'import sys
n = int(sys.argv[1]); w = bytes([0xED, 0xE5, 0xEC, 0xF9, 0x20, 0xED, 0xEC, 0xE5, 0xF2, 0x20])
sys.stdout.buffer.write((w * (n // len(w) + 1))[:n])' "$size" >"$work/text"
    mime=STRING
else
    python3 -c 'import sys
n = int(sys.argv[1]); line = bytes([0xF9, 0xEC, 0xE5, 0xED, 0x20]) * 12
sys.stdout.buffer.write((line + b"\r\n") * n)' "$size" >"$work/text"
    mime=STRING
fi
xclip -selection clipboard -t "$mime" -i -loops 0 <"$work/text" &
clip=$!
sleep 0.5
xdotool windowfocus --sync "$win"
if [ "$what" = mini ]; then
    xdotool key shift+Tab shift+Tab space # Expand, from the keyboard
    sleep 1
    mini=$(xdotool search --onlyvisible --name 'Zemba Mini-edit' | head -n1)
    xdotool windowfocus --sync "$mini"
fi
quiet
hwm0=$(kb VmHWM) rss0=$(kb VmRSS)
start=$(date +%s.%N)
if [ "$what" = mini ]; then xdotool key alt+v; else xdotool key ctrl+v; fi
quiet
end=$busy_until
hwm1=$(kb VmHWM) rss1=$(kb VmRSS)
bytes=$(stat -c %s "$work/text")
echo "$what $size ($bytes bytes): peak +$(((hwm1 - hwm0) / 1024)) MiB ($hwm0 -> $hwm1 kB), resident +$(((rss1 - rss0) / 1024)) MiB, $(echo "$end - $start" | bc) s until its last CPU time"
