#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs `make` targets as stages, one after another, each even when one before it failed; prints
# each stage's time and the load average, and fails at the end naming the stages that failed.
# A stage that cannot run on this machine writes why to the file named by ZEMBA_STAGE_SKIPPED
# and succeeds: it is reported skipped, not passed.
#   bash tests/run_stages.sh stage...      (MAKE names the make program, `make` unless set)
set -u
make=${MAKE:-make}
[ $# -gt 0 ] || { echo "usage: run_stages.sh stage..." >&2; exit 2; }

load() { cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo "?"; }
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.0f", b - a }'; }

failed=()
skips=()
summary=()
started=$(now)
echo "==== $# stages on $(nproc 2>/dev/null || echo '?') cores, load average $(load)"
for stage in "$@"; do
    echo "==== stage $stage"
    begin=$(now)
    skipped=$(mktemp)
    if ZEMBA_STAGE_SKIPPED=$skipped $make --no-print-directory "$stage"; then
        if [ -s "$skipped" ]; then result=skipped; skips+=("$stage"); else result=passed; fi
    else
        result=FAILED
        failed+=("$stage")
    fi
    rm -f "$skipped"
    summary+=("$(printf '%-14s %-7s %6s s   load average after: %s' "$stage" "$result" \
        "$(since "$begin")" "$(load)")")
done
echo "==== stage times"
printf '%s\n' "${summary[@]}"
printf '%-14s %-7s %6s s\n' total "" "$(since "$started")"
echo "stages: $(($# - ${#failed[@]} - ${#skips[@]})) passed, ${#failed[@]} failed, ${#skips[@]} skipped"
if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED stages: ${failed[*]}"
    exit 1
fi
