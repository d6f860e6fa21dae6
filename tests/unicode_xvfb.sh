#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A phonetic Hebrew sentence with a number taken to a Unicode program and back, as a person
# would do it: keys from xdotool, the clipboard read and written as UTF8_STRING with xclip. What
# Copy Unicode gives is drawn by Pango (pango-view), which lays out right-to-left text itself,
# in a right-to-left paragraph, a left-to-right one and with the direction taken from the text:
# the three pictures must be those of the line as Zemba shows it.
set -u
zemba=${1:?usage: unicode_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip pango-view python3
xvfb_start
zemba_start


# English keyboard: b S n T is "in the year"; the number goes in left to right, so the line
# shows "2026" at the left of the Hebrew word.
keys alt+o k e
clear_line
type_text 40 "bSnT 2026"
expect_copy "the typed line" "32 30 32 36 20 fa f0 f9 e1" alt+y

# Copy Unicode (Ctrl+Shift+C), and the menu's access letter: the same text as UTF8_STRING.
want=$(hex "בשנת 2026")
for how in ctrl+shift+c "alt+e u"; do
    # shellcheck disable=SC2086 # a key sequence
    copy $how
    got=$(unicode_hex)
    [ "$got" = "$want" ] || fail "Copy Unicode ($how): expected '$want', UTF8_STRING held '$got'"
done

# Unicode Hebrew from another program goes into the line as that program shows it.
clear_line
printf '%s' "שלום 123" | xclip -selection clipboard -t UTF8_STRING -i
wait_for 10 "the Unicode text in the clipboard" eval '[ "$(unicode_hex)" = "$(hex "שלום 123")" ]'
keys shift+Insert
expect_copy "pasted Unicode Hebrew" "31 32 33 20 ed e5 ec f9" alt+y

# Draws text with Pango into a picture; extra options after the name.
draw() { # text file options...
    local text=$1 file=$2
    shift 2
    pango-view -q --font="DejaVu Sans 20" --text="$text" -o "$file" "$@" ||
        fail "pango-view could not draw '$text'"
}
# The line as Zemba shows it (Copy All's bytes), forced left to right, as Unicode.
shown_text() { # hex bytes
    python3 -c 'import sys
b = bytes.fromhex(sys.argv[1])
print("\u202d" + "".join(chr(0x5D0 + c - 0xE0) if 0xE0 <= c <= 0xFA else chr(c) for c in b) + "\u202c", end="")' "$1"
}
# Copy Unicode of the line as it stands, drawn by Pango both ways, is the line Zemba shows.
pango_shows_the_line() { # what
    copy alt+y
    draw "$(shown_text "${clip// /}")" "$work/line.png"
    copy ctrl+shift+c
    local text
    text=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING)
    draw "$text" "$work/rtl.png" --rtl --no-auto-dir
    draw "$text" "$work/auto.png"
    draw "$text" "$work/ltr.png" --no-auto-dir
    cmp -s "$work/line.png" "$work/ltr.png" ||
        fail "$1: Pango shows the copy '$text' in a left-to-right paragraph unlike the line"
    cmp -s "$work/line.png" "$work/rtl.png" ||
        fail "$1: Pango shows the copy '$text' in a right-to-left paragraph unlike the line"
    cmp -s "$work/line.png" "$work/auto.png" ||
        fail "$1: Pango shows the copy '$text', its direction from the text, unlike the line"
}

# A line whose reading starts with Latin, pasted with its direction mark from a program that
# shows it right to left; a typed line with a number; a line without Hebrew.
clear_line
printf '\u200fQt 6 (%s) 2026' "שלום" | xclip -selection clipboard -t UTF8_STRING -i
wait_for 10 "the Unicode text in the clipboard" eval '[ -n "$(unicode_hex)" ]'
keys ctrl+v
expect_copy "pasted with a mark" "$(hex "2026 (") ed e5 ec f9 $(hex ") Qt 6")" alt+y
pango_shows_the_line "a reading that starts with Latin"
clear_line
type_text 40 "bSnT 2026"
pango_shows_the_line "a typed sentence with a number"
keys ctrl+e # Language English
clear_line
type_text 40 "3 apples"
expect_copy "a line without Hebrew" "$(hex "3 apples")" alt+y
pango_shows_the_line "a line without Hebrew"
zemba_quit
echo "PASS: Copy Unicode gave the sentence in reading order and Pango showed each copy as the line; Unicode Hebrew pasted as shown"
