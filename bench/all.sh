#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every benchmark of the README's table, in turn, their raw lines and tables in OUT:
#   outside.sh         start-up, peak memory, key latency, CPU per key (keys sent whole and
#                      held), the sweeps over line length and line count, keys.png
#   copy.sh            a copy, served and its CPU, beside Qt's own clipboard
#   copy_unicode.sh    Copy Unicode of a Mini-edit at the paste limit (RUNS_COPY_UNICODE runs)
#   favourites.sh      the start-up with 100,000 phrases beside an empty file
#   startup_callgrind  the start-up's instructions, Zemba and the bare Qt window
#
#   bash bench/all.sh BUILD [OUT]
#
# OUT defaults to bench/results. BENCH_CPUS=LIST (taskset's, e.g. 11-14) runs everything, the X
# servers included, on those CPUs alone: on a machine shared with other work, CPUs of their
# own keep the figures steady.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ -n "${BENCH_CPUS:-}" ]; then
    exec env BENCH_CPUS= taskset -c "$BENCH_CPUS" bash "$0" "$@"
fi
build=$(cd "${1:-build}" && pwd)
out=${2:-$here/results}
mkdir -p "$out"
out=$(cd "$out" && pwd)

bash "$here/outside.sh" "$build" "$out"
bash "$here/copy.sh" "$build" "$out"
RUNS=${RUNS_COPY_UNICODE:-5} OUT="$out" bash "$here/copy_unicode.sh" "$build/zemba" 541200
bash "$here/favourites.sh" "$build" "$out"
# The first start after a build also fills fontconfig's cache: the second is counted.
{
    for prog in "$build/zemba" "$build/bench/bench_bare_window"; do
        bash "$here/startup_callgrind.sh" "$prog" >/dev/null
        echo "$(basename "$prog") $(bash "$here/startup_callgrind.sh" "$prog")"
    done
    echo "commit: $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo '?')"
} | tee "$out/startup-instructions.txt"
