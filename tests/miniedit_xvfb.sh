#!/usr/bin/env bash
# Lines entered in the main window collect in the Mini-edit and come out of its Copy All and
# Copy Rev buttons, as a person would use them.
set -u
zemba=${1:?usage: miniedit_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip
xvfb_start
zemba_start

keys alt+o k e          # English keyboard
keys alt+c
# Tab to the Expand box and check it with the space bar, as the focus order goes.
for _ in $(seq 9); do xdotool key Tab; done
keys space
mini=""
for _ in $(seq 50); do
    mini=$(xdotool search --onlyvisible --name '^Zemba Mini-edit$' 2>/dev/null | head -n1)
    [ -n "$mini" ] && break
    sleep 0.1
done
[ -n "$mini" ] || fail "Expand did not show the Mini-edit"

xdotool windowfocus --sync "$main"; sleep 0.2
keys alt+c                          # Clear gives the line the focus back
xdotool type --delay 40 "SloM"
keys Return
xdotool type --delay 40 "Tb"
keys Return

xdotool windowfocus --sync "$mini"; sleep 0.2
keys alt+y                          # the Mini-edit's Copy All: the view, line by line
got=$(clipboard_hex)
[ "$got" = "ed e5 ec f9 0d 0a e1 fa 0d 0a" ] || fail "Mini-edit Copy All gave '$got'"
keys alt+r                          # Copy Rev: the text in reading order
got=$(clipboard_hex)
[ "$got" = "f9 ec e5 ed 0d 0a fa e1" ] || fail "Mini-edit Copy Rev gave '$got'"

# Typing into the view, at the end of the text (a click below the last line): words that wrap
# onto new lines as they come still read in the order typed.
xdotool mousemove --window "$mini" 270 98 click 1; sleep 0.2
words=""
expected="f9 ec e5 ed 0d 0a fa e1"
for _ in $(seq 30); do
    words="${words}Slom "
    expected="$expected f9 ec e5 ee 20"
done
xdotool type --delay 30 "$words"
sleep 0.3
keys alt+r
got=$(clipboard_hex)
[ "$got" = "$expected" ] || fail "thirty typed words came out as '$got'"

# Held Backspace eats backwards from the caret; a held letter types a run, and the next
# letter follows it.
xdotool mousemove --window "$mini" 270 98 click 1; sleep 0.2
xdotool keydown BackSpace; sleep 1; xdotool keyup BackSpace; sleep 0.3
keys alt+r
got=$(clipboard_hex)
case "$expected" in
    "$got"*) ;;
    *) fail "held Backspace left '$got', not the start of the text" ;;
esac
[ $(($(wc -w <<<"$expected") - $(wc -w <<<"$got"))) -ge 5 ] ||
    fail "held Backspace deleted $(($(wc -w <<<"$expected") - $(wc -w <<<"$got"))) bytes"
xdotool mousemove --window "$mini" 270 98 click 1; sleep 0.2
xdotool keydown S; sleep 0.6; xdotool keyup S; sleep 0.2
xdotool type --delay 40 "l"
sleep 0.3
keys alt+r
after=$(clipboard_hex)
case "$after" in
    "$got f9 f9 "*" ec") ;;
    *) fail "a held S and then l gave '$after' after '$got'" ;;
esac
[ -z "$(sed "s/^$got f9 f9 //; s/ ec$//; s/f9//g; s/ //g" <<<"$after")" ] ||
    fail "a held S and then l gave '$after'"

kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "PASS: lines collected in the Mini-edit came out of both copy buttons; typing and held keys edited in reading order"
