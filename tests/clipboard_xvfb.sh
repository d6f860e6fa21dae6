#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A typed Hebrew line taken to another program's clipboard, as a person would do it: keys from
# xdotool, the clipboard read back as 8-bit text with xclip.
set -u
zemba=${1:?usage: clipboard_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip
xvfb_start
zemba_start

spaces() { printf '20 %.0s' $(seq "$1"); }

# English keyboard (Options, Keyboard, English): S l o M is shalom.
keys alt+o k e
clear_line
type_text 40 "SloM"
expect_copy "Copy All, English keyboard" "ed e5 ec f9" alt+y
expect_copy "Copy Rev" "f9 ec e5 ed" alt+r
expect_copy "Justify, then Copy All" "$(spaces 68)ed e5 ec f9" alt+j alt+y

# Hebrew keyboard (Options, Keyboard, Hebrew): a k u o on its keys is the same word.
keys alt+o k h
clear_line
type_text 40 "akuo"
expect_copy "Copy All, Hebrew keyboard" "ed e5 ec f9" alt+y

# Held Backspace repeats; in Hebrew it deletes the byte right of the caret, at the left end.
clear_line
type_text 20 "akuoakuoakuoakuoakuo"
xdo keydown BackSpace; sleep 1.2; xdo keyup BackSpace # held for 1.2 s
copy alt+y
left=$(wc -w <<<"$clip")
[ "$left" -le 17 ] || fail "held Backspace deleted $((20 - left)) bytes, not several"

# Held Delete deletes once, at release, the byte left of the caret (Home goes to the right end).
clear_line
type_text 20 "akuo"
keys Home
xdo keydown Delete; sleep 1.2; xdo keyup Delete # held for 1.2 s
expect_copy "held Delete" "ed e5 ec" alt+y
zemba_quit
echo "PASS: Copy All, Copy Rev and Justify reached the clipboard exactly; held keys behaved"
