#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions a program executes for each key typed, counted by callgrind under Xvfb: the
# count runs only while KEYS keys (default 300) are typed from outside (xdotool, XTEST), one
# at a time, each after the program has drawn the one before. Whole process; the count is
# divided by the keys. The same key stream as outside.sh's CPU runs (no Enter). With
# `--tree`, the functions that cost most per key are listed too.
#
#   bash bench/key_callgrind.sh [--tree] PROGRAM [ARGS...]
set -eu
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
tree=0
[ "${1:-}" = --tree ] && { tree=1; shift; }
keys=${KEYS:-300}
work=$(mktemp -d)
xvfb=""
prog=""
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/xvfb_session.sh"
trap 'end_session "$work" "$prog"' EXIT

start_xvfb "$work"
measured_options "$work/config"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"

valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
    "$@" 2>"$work/valgrind.log" &
prog=$!
win=""
for _ in $(seq 1200); do
    win=$(xdotool search --onlyvisible --pid "$prog" 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    kill -0 "$prog" 2>/dev/null || { cat "$work/valgrind.log" >&2; exit 1; }
    sleep 0.1
done
[ -n "$win" ] || { echo "no window within 120 s" >&2; exit 1; }
sleep 3 # the first frames drawn and the program idle
xdotool windowfocus --sync "$win"
xdotool key End
sleep 1
# The keys: phonetic letters, a space after every five.
stream=$(awk -v n="$keys" 'BEGIN { srand(7); t = "abgdhozHtiCclMmNnsyPpXxkrST";
    for (i = 0; i < n; i++) printf "%s ", (i % 6 == 5) ? "space" : substr(t, int(rand() * 27) + 1, 1) }')
callgrind_control --zero "$prog" >/dev/null 2>&1
# 60 ms apart: under valgrind each key is drawn before the next comes.
xdotool key --delay 60 $stream
sleep 2
callgrind_control --dump "$prog" >/dev/null 2>&1
sleep 1
file="$work/cg.out.1"
[ -n "${CG_OUT:-}" ] && cp "$file" "$CG_OUT"
total=$(awk '/^(summary|totals):/ { print $2; exit }' "$file")
echo "instructions per key: $((total / keys)) ($total over $keys keys)"
if [ "$tree" = 1 ]; then
    callgrind_annotate --inclusive=yes "$file" 2>/dev/null | sed -n '1,60p' |
        awk -v n="$keys" '/^ *[0-9,]+ / { c = $1; gsub(",", "", c); $1 = ""; printf "%9d %s\n", c / n, $0; next } { print }'
fi
