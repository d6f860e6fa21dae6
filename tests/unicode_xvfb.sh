#!/usr/bin/env bash
# A phonetic Hebrew sentence with a number taken to a Unicode program and back, as a person
# would do it: keys from xdotool, the clipboard read and written as UTF8_STRING with xclip.
set -u
zemba=${1:?usage: unicode_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip
xvfb_start
zemba_start

unicode_hex() {
    timeout 5 xclip -o -selection clipboard -t UTF8_STRING | od -An -v -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}
hex() { printf '%s' "$1" | od -An -v -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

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
zemba_quit
echo "PASS: Copy Unicode gave the sentence in reading order; Unicode Hebrew pasted as shown"
