#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the C and C++ sources are formatted as .clang-format says, changing nothing, and
# that each names its licence (SPDX-License-Identifier) in its first lines. Lists every file
# that differs; `clang-format -i FILE` formats one.
set -u
cd "$(dirname "$0")/.."
tool=""
for c in clang-format clang-format-14; do
    command -v "$c" >/dev/null 2>&1 && tool=$c && break
done
[ -n "$tool" ] || { echo "format-check: clang-format not found (Debian: clang-format)" >&2; exit 1; }

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.c' '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path './build*' -prune -o -type f \
        \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi
unlicensed=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    head -n 3 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || unlicensed+=("$f")
done
if [ ${#unlicensed[@]} -gt 0 ]; then
    printf 'no licence identifier: %s\n' "${unlicensed[@]}"
    echo "format-check: ${#unlicensed[@]} files lack '// SPDX-License-Identifier: GPL-3.0-or-later' at their head"
    exit 1
fi
bad=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    "$tool" --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
    printf 'not formatted: %s\n' "${bad[@]}"
    echo "format-check: ${#bad[@]} of ${#files[@]} files differ from .clang-format ($("$tool" --version | head -n1))"
    echo "the first differences:"
    "$tool" --dry-run "${bad[0]}" 2>&1 | head -n 20
    exit 1
fi
echo "format-check: all ${#files[@]} files formatted"
