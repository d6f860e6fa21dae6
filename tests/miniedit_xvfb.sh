#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lines entered in the main window collect in the Mini-edit and come out of its Copy All and
# Copy Rev buttons, as a person would use them.
set -u
zemba=${1:?usage: miniedit_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip
xvfb_start
zemba_start

keys alt+o k e          # English keyboard
clear_line
# The Mini-edit opens below the main window as it stood at start-up, also after a move.
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/start_/')"
xdotool windowmove --sync "$main" $((start_X + 60)) $((start_Y + 40))
xdotool windowfocus --sync "$main"
# Tab to the Expand box and check it with the space bar, as the focus order goes.
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab
keys space
wait_window 'Zemba Mini-edit'
mini=$window
eval "$(xdotool getwindowgeometry --shell "$mini" | sed 's/^/mini_/')"
[ "$mini_X,$mini_Y" = "$start_X,$((start_Y + start_HEIGHT + 1))" ] ||
    fail "the Mini-edit opened at $mini_X,$mini_Y, not below the main window's start-up place" \
        "($start_X,$start_Y, $start_HEIGHT high)"

xdotool windowfocus --sync "$main"
clear_line                          # Clear gives the line the focus back
type_text 40 "SloM"
keys Return
type_text 40 "Tb"
keys Return

xdotool windowfocus --sync "$mini"
# The Mini-edit's Copy All: the view, line by line; Copy Rev: the text in reading order.
expect_copy "Mini-edit Copy All" "ed e5 ec f9 0d 0a e1 fa 0d 0a" alt+y
expect_copy "Mini-edit Copy Rev" "f9 ec e5 ed 0d 0a fa e1" alt+r

# Typing into the view, at the end of the text (a click below the last line): words that wrap
# onto new lines as they come still read in the order typed.
xdo mousemove --window "$mini" 270 98 click 1
words=""
expected="f9 ec e5 ed 0d 0a fa e1"
for _ in $(seq 30); do
    words="${words}Slom "
    expected="$expected f9 ec e5 ee 20"
done
type_text 30 "$words"
expect_copy "thirty typed words" "$expected" alt+r

# Held Backspace eats backwards from the caret; a held letter types a run, and the next
# letter follows it.
xdo mousemove --window "$mini" 270 98 click 1
xdo keydown BackSpace; sleep 1; xdo keyup BackSpace # held for a second
copy alt+r
got=$clip
case "$expected" in
    "$got"*) ;;
    *) fail "held Backspace left '$got', not the start of the text" ;;
esac
[ $(($(wc -w <<<"$expected") - $(wc -w <<<"$got"))) -ge 5 ] ||
    fail "held Backspace deleted $(($(wc -w <<<"$expected") - $(wc -w <<<"$got"))) bytes"
xdo mousemove --window "$mini" 270 98 click 1
xdo keydown S; sleep 0.6; xdo keyup S # held for 0.6 s
type_text 40 "l"
copy alt+r
after=$clip
case "$after" in
    "$got f9 f9 "*" ec") ;;
    *) fail "a held S and then l gave '$after' after '$got'" ;;
esac
[ -z "$(sed "s/^$got f9 f9 //; s/ ec$//; s/f9//g; s/ //g" <<<"$after")" ] ||
    fail "a held S and then l gave '$after'"

zemba_quit
echo "PASS: lines collected in the Mini-edit came out of both copy buttons; typing and held keys edited in reading order"
