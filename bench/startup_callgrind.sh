#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions a program executes from its start to its first painted frame, counted by
# callgrind under Xvfb: the count stops at the end of the first QBackingStore::flush (the first
# image handed to the X server), whole process, all threads. Zemba gets the options file that
# outside.sh gives it (the English keyboard, no font named).
#
#   bash bench/startup_callgrind.sh PROGRAM [ARGS...]
#
# Prints the count. Run it twice after a build: the first start after the fonts were built
# also fills fontconfig's cache for them (about 18 M instructions more).
set -eu
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d)
xvfb=""
prog=""
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
trap 'end_session "$work" "$prog"' EXIT

start_xvfb "$work"
measured_options "$work/config"
export XDG_CONFIG_HOME="$work/config"

valgrind --tool=callgrind --callgrind-out-file="$work/cg.%p" \
    --dump-after='QBackingStore::flush*' "$@" 2>"$work/valgrind.log" &
prog=$!
for _ in $(seq 1200); do
    [ -e "$work/cg.$prog.1" ] && break
    kill -0 "$prog" 2>/dev/null || { cat "$work/valgrind.log" >&2; exit 1; }
    sleep 0.1
done
[ -e "$work/cg.$prog.1" ] || { echo "no frame within 120 s" >&2; exit 1; }
sleep 1 # the dump is written in full
[ -n "${CG_OUT:-}" ] && cp "$work/cg.$prog.1" "$CG_OUT"
awk '/^totals:/ { print $2 }' "$work/cg.$prog.1"
