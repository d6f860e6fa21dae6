#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `zemba --version` and `zemba --help` answer on standard output and end, without a window
# system: no display, no platform, no configuration folder touched.
set -u
zemba=${1:?usage: command_line_test.sh zemba version}
version=${2:?usage: command_line_test.sh zemba version}
fail() { echo "FAIL: $*"; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
run() { env -i HOME="$home" PATH=/usr/bin:/bin timeout 10 "$zemba" "$@"; }

out=$(run --version) || fail "--version exited with $?"
[ "$out" = "zemba $version" ] || fail "--version printed: $out"
out=$(run -display :99 --help) || fail "--help exited with $?"
grep -q '^Usage: zemba' <<<"$out" && grep -q 'zemba(1)' <<<"$out" || fail "--help printed: $out"
[ -z "$(ls -A "$home")" ] || fail "the configuration was touched: $(ls -A "$home")"
# Any other argument is left to the toolkit: without a display the window cannot open.
run --versio >/dev/null 2>&1 && fail "a mistyped option opened no window and still succeeded"
echo "PASS: --version and --help answer without a window"
