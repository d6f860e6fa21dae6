#!/usr/bin/env bash
# Runs `make` targets as stages, one after another, each even when one before it failed; prints
# each stage's time and the load average, and fails at the end naming the stages that failed.
#   bash tests/run_stages.sh stage...      (MAKE names the make program, `make` unless set)
set -u
make=${MAKE:-make}
[ $# -gt 0 ] || { echo "usage: run_stages.sh stage..." >&2; exit 2; }

load() { cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo "?"; }
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.0f", b - a }'; }

failed=()
summary=()
started=$(now)
echo "==== $# stages on $(nproc 2>/dev/null || echo '?') cores, load average $(load)"
for stage in "$@"; do
    echo "==== stage $stage"
    begin=$(now)
    if $make --no-print-directory "$stage"; then result=passed; else result=FAILED; failed+=("$stage"); fi
    summary+=("$(printf '%-14s %-7s %6s s   load average after: %s' "$stage" "$result" \
        "$(since "$begin")" "$(load)")")
done
echo "==== stage times"
printf '%s\n' "${summary[@]}"
printf '%-14s %-7s %6s s\n' total "" "$(since "$started")"
echo "stages: $(($# - ${#failed[@]})) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED stages: ${failed[*]}"
    exit 1
fi
