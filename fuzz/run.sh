#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and runs each for a while, as many at once as there are
# cores. `make test` runs them briefly (CI_FUZZ_SECONDS), `make fuzz` longer (FUZZ_SECONDS).
#   bash fuzz/run.sh [seconds per target, default 60] [build directory, default build-fuzz]
# New inputs go to a temporary corpus, never into fuzz/corpus. Exits non-zero when a target
# crashes or fails a check; the input that did it is kept under <build>/artifacts.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
seconds=${1:-60}
build=${2:-$root/build-fuzz}
targets=(fuzz_inifile fuzz_phrasefile fuzz_keys fuzz_miniedit fuzz_convert fuzz_paste fuzz_clipread
    fuzz_keeper)

case $seconds in
'' | *[!0-9]* | 0)
    echo "usage: bash fuzz/run.sh [seconds > 0] [build-dir]" >&2
    exit 2
    ;;
esac

cxx=""
for c in clang++ clang++-14; do
    if command -v "$c" >/dev/null 2>&1; then cxx=$(command -v "$c") && break; fi
done
if [ -z "$cxx" ]; then
    echo "fuzz: clang++ not found; install the Debian packages clang and libclang-rt-14-dev" >&2
    exit 1
fi

mkdir -p "$build" && build=$(cd "$build" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# libFuzzer comes with the compiler runtime, which is a separate package.
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    >"$tmp/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer "$tmp/probe.cpp" -o "$tmp/probe" >"$tmp/probe.log" 2>&1; then
    echo "fuzz: $cxx cannot link libFuzzer; install the Debian package libclang-rt-14-dev" >&2
    sed 's/^/  /' "$tmp/probe.log" >&2
    exit 1
fi

echo "== building the fuzz targets with $cxx in $build"
if ! cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >"$tmp/configure.log" 2>&1; then
    cat "$tmp/configure.log" >&2
    exit 1
fi
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" || exit 1

mkdir -p "$build/artifacts" "$build/logs"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# As many targets at once as there are cores (FUZZ_JOBS sets it).
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}

fuzz_one() { # target
    local t=$1
    mkdir -p "$tmp/$t" "$build/artifacts/$t"
    # From the temporary directory, so nothing libFuzzer writes lands in the tree.
    (cd "$tmp" && "$build/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$build/artifacts/$t/" "$tmp/$t" "$here/corpus/$t") >"$build/logs/$t.log" 2>&1
    echo $? >"$tmp/$t.rc"
}

echo "== ${targets[*]}: $seconds s each, $jobs at a time"
running=0
for t in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
    fuzz_one "$t" &
    running=$((running + 1))
done
wait

failed=0
summary=()
for t in "${targets[@]}"; do
    log="$build/logs/$t.log"
    rc=$(cat "$tmp/$t.rc" 2>/dev/null || echo "?")
    runs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | tail -n 1 | cut -d' ' -f2)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    corp=$(grep -o 'corp: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    if [ "$rc" = 0 ]; then
        summary+=("$(printf '%-16s ok      %s runs, coverage %s, corpus %s inputs' "$t" \
            "${runs:-?}" "${cov:-?}" "${corp:-?}")")
    else
        failed=1
        echo "== $t failed"
        input=$(grep -o "Test unit written to .*" "$log" | tail -n 1 | sed 's/^Test unit written to //')
        # The report, from the first error line on.
        first=$(grep -n -m 1 -E 'ERROR|runtime error|deadly signal' "$log" | cut -d: -f1)
        tail -n "+${first:-1}" "$log" | head -n 60
        echo "reproduce: $build/$t ${input:-<input>}"
        summary+=("$(printf '%-16s FAILED  exit %s, input %s, log %s' "$t" "$rc" \
            "${input:-none}" "$log")")
    fi
done

echo "== summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
