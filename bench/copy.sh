#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A copy timed from outside, as the program that pastes it sees it: Zemba's Copy All (Alt+Y) of
# its start-up line beside Ctrl+C of five letters in the bare Qt window (Qt's own clipboard),
# under one Xvfb server, runs alternating between the sides. bench/xcopytimer sends the key
# (XTEST), sees the clipboard's new owner (XFIXES) and asks it for the text; before each copy
# it takes the clipboard itself, as another program's copy would.
#
#   bash bench/copy.sh BUILD [OUT]
#
# OUT (default bench/results) receives the raw lines (copy.txt) and the table (copy-table.txt).
# Environment: RUNS (7), COPIES (200 a run), ZEMBA_BEFORE=PROGRAM to measure a second build of
# Zemba too (its zemba-clipboard beside it).
set -eu
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out=${2:-$here/results}
runs=${RUNS:-7}
copies=${COPIES:-200}
timer="$build/bench/xcopytimer"
[ -x "$timer" ] || { echo "no $timer (make bench installs its libraries)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
xvfb=""
source "$here/xvfb_session.sh"
trap 'end_session "$work"' EXIT
start_xvfb "$work"
measured_options "$work/config"
export XDG_CONFIG_HOME="$work/config"

sides="bare zemba"
[ -n "${ZEMBA_BEFORE:-}" ] && sides="$sides before"
: >"$out/copy.txt"
for run in $(seq 0 "$runs"); do # run 0 warms up and is not counted
    for side in $sides; do
        case $side in
        bare) args=(--prep "a b c d e ctrl+a" --key ctrl+c -- "$build/bench/bench_bare_window") ;;
        zemba) args=(--key alt+y -- "$build/zemba") ;;
        before) args=(--key alt+y -- "$ZEMBA_BEFORE") ;;
        esac
        line=$("$timer" --copies "$copies" --server-pid "$xvfb" "${args[@]}")
        [ "$run" = 0 ] || echo "side=$side run=$run $line" >>"$out/copy.txt"
    done
done

# The medians over the runs, each with its spread (lowest and highest run), and the ratios to
# the bare window.
awk '
function field(name,   i, kv) { for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == name) return kv[2] } }
{ s = field("side"); n[s]++; lat[s, n[s]] = field("median_us"); cpu[s, n[s]] = field("total_us_per_copy")
  prog[s, n[s]] = field("cpu_us_per_copy"); srv[s, n[s]] = field("server_us_per_copy") }
function median(a, s, k,   i, j, t, v) { for (i = 1; i <= k; i++) v[i] = a[s, i]
  for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
  lo = v[1]; hi = v[k]; return (k % 2) ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2 }
END {
  printf "| side | served, median (ms) | spread | CPU per copy, program side + X server (ms) | spread | program side | X server | served / bare | CPU / bare |\n"
  printf "|---|---|---|---|---|---|---|---|---|\n"
  bl = median(lat, "bare", n["bare"]); bc = median(cpu, "bare", n["bare"])
  for (s in n) {
    l = median(lat, s, n[s]); llo = lo; lhi = hi
    c = median(cpu, s, n[s]); clo = lo; chi = hi
    p = median(prog, s, n[s]); v = median(srv, s, n[s])
    printf "| %s | %.2f | %.2f-%.2f | %.2f | %.2f-%.2f | %.2f | %.2f | %.2fx | %.2fx |\n", s, l / 1000, llo / 1000, lhi / 1000,
      c / 1000, clo / 1000, chi / 1000, p / 1000, v / 1000, l / bl, c / bc
  }
}' "$out/copy.txt" | tee "$out/copy-table.txt"
