#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copies where the clipboard process cannot serve them, as a person sees them with xclip: a
# process that is missing, one whose first process never ends, and one that never says it is
# ready. Each copy comes within the second or so the program waits for the process, and the
# program serves it itself: after Copy Unicode 8-bit programs get the line's bytes as shown,
# Unicode programs the Hebrew in reading order. A test build only (the stand-ins are put in
# place through ZEMBA_TEST_KEEPER, which a released build does not read).
set -u
zemba=${1:?usage: clipboard_fallback_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip
xvfb_start

# The stand-ins leave what they started in $work/standins, ended with the test.
cleanup() {
    local pid
    for pid in $(cat "$work/standins" 2>/dev/null); do kill "$pid" 2>/dev/null; done
    xvfb_cleanup
}
trap cleanup EXIT
export ZEMBA_TEST_STANDINS="$work/standins"
printf '#!/bin/sh\necho $$ >>"$ZEMBA_TEST_STANDINS"\nexec sleep 60\n' >"$work/never-ends"
printf '#!/bin/sh\nsleep 60 &\necho $! >>"$ZEMBA_TEST_STANDINS"\nexit 0\n' >"$work/never-ready"
chmod +x "$work/never-ends" "$work/never-ready"

# The start-up line, in visual order, and the Hebrew word it shows, in reading order.
shown="fa e9 f8 e1 f2"
reading=$(printf '%s' "עברית" | od -An -v -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')

for standin in "$work/missing" "$work/never-ends" "$work/never-ready"; do
    what="clipboard process $(basename "$standin")"
    export ZEMBA_TEST_KEEPER=$standin
    zemba_start
    expect_copy "$what: Copy Unicode" "$shown" ctrl+shift+c
    got=$(target_hex UTF8_STRING)
    [ "$got" = "$reading" ] || fail "$what: UTF8_STRING after Copy Unicode gave '$got', not '$reading'"
    got=$(target_hex TEXT)
    [ "$got" = "$shown" ] || fail "$what: TEXT after Copy Unicode gave '$got', not '$shown'"
    # The program's own copy pastes back: Ctrl+V at the end of the line adds the shown bytes.
    keys End ctrl+v
    expect_copy "$what: the line after pasting its copy" "$shown $shown" alt+y
    zemba_quit
done
echo "PASS: copies the clipboard process could not serve were served by the program itself"
