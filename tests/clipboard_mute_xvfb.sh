#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A clipboard owner that never answers: Paste asks it once, gives up after about a second,
# says that the clipboard did not answer, and changes nothing.
set -u
zemba=${1:?usage: clipboard_mute_xvfb.sh path/to/zemba path/to/mute_owner}
mute=${2:?usage: clipboard_mute_xvfb.sh path/to/zemba path/to/mute_owner}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip
xvfb_start
zemba_start

# An owner that answers is read as before.
clear_line
printf 'ab' | xclip -selection clipboard -t STRING
wait_for 10 "'ab' in the clipboard" eval '[ "$(clipboard_hex)" = "61 62" ]'
keys ctrl+v
expect_copy "pasting from an owner that answers" "61 62" alt+y
clear_line
printf '\xfa\xe9\xf8\xe1\xf2' | xclip -selection clipboard -t STRING
wait_for 10 "the word in the clipboard" eval '[ "$(clipboard_hex)" = "fa e9 f8 e1 f2" ]'
keys ctrl+v
expect_copy "pasting the word" "fa e9 f8 e1 f2" alt+y

"$mute" >"$work/mute.out" 2>&1 &
mute_pid=$!
trap 'kill "$mute_pid" 2>/dev/null; xvfb_cleanup' EXIT
wait_file "$work/mute.out" '^owner$'

xdotool windowfocus --sync "$main"
keys ctrl+v
boxes=$(answer_boxes 4)
[ "$boxes" = 1 ] || fail "Paste gave $boxes boxes within 4 s, not one"
kill -0 "$app" 2>/dev/null || fail "the program ended"
asked=$(tail -n1 "$work/mute.out")
[ "$asked" = 1 ] || fail "the owner was asked '$asked' times, not once"

xdotool windowfocus --sync "$main"
# Copy All: the line is unchanged
expect_copy "the line after the paste that did not answer" "fa e9 f8 e1 f2" alt+y
kill "$mute_pid" 2>/dev/null
zemba_quit
echo "PASS: a clipboard that did not answer was reported at once and changed nothing"
