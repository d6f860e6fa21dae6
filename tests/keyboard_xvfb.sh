#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keys as the X server delivers them: quick presses of one key, and the Hebrew keyboard under
# the system's Hebrew layout.
set -u
zemba=${1:?usage: keyboard_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip setxkbmap
xvfb_start
zemba_start

# Hebrew keyboard (Options, Keyboard, Hebrew).
keys alt+o k h
clear_line

# Five quick presses of Delete are five key-ups: each deletes the byte left of the caret (Home
# goes to the right end).
type_text 20 "akuoakuo"
keys Home
xdo key --delay 12 Delete Delete Delete Delete Delete
expect_copy "five quick Deletes" "ed e5 ec" alt+y

# A button's access key acts at once, in the order the keys came: 20 ms apart, the letter typed
# after Clear (Alt+C) stays in the line, and the letter typed after Copy All (Alt+Y) is not in
# the copy.
clear_line
put_marker
xdo key --delay 20 a alt+c a alt+y b
wait_for 10 "the copy of Alt+Y" clipboard_not_marker
[ "$(clipboard_hex)" = "f9" ] || fail "keys 20 ms after access keys: the copy held '$(clipboard_hex)', not the one letter typed after Clear"

# The system layout set to Hebrew: its letters stay letters, and the punctuation keys give
# what is printed on them (the comma on the ' key, the full stop on the / key).
clear_line
setxkbmap -layout il || { echo "SKIP: the Hebrew layout cannot be loaded"; exit 77; }
xdo key --delay 40 hebrew_shin hebrew_lamed hebrew_waw hebrew_finalmem comma space \
    hebrew_ayin hebrew_waw hebrew_lamed hebrew_finalmem period
# The program reads a new layout from the server when it handles the change, so it must have
# handled the keys before the layout goes back: F1, the same key under every layout, opens the
# help window once the keys before it are handled.
xdo key F1
wait_window Help
xdotool windowfocus --sync "$window"
keys Escape
wait_for 10 "the help window to close" sh -c '! xdotool search --onlyvisible --name "^Help\$" >/dev/null'
xdotool windowfocus --sync "$main"
setxkbmap -layout us
expect_copy "Hebrew layout" "f9 ec e5 ed 2c 20 f2 e5 ec ed 2e" alt+r

zemba_quit
echo "PASS: quick presses counted one by one; the Hebrew layout typed its punctuation"
