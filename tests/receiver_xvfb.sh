#!/usr/bin/env bash
# A program with no Hebrew support receives a word from Zemba: it reads the clipboard's
# STRING target as Latin-1 and shows it in "Web Hebrew Monospace". Its field must look
# exactly like the Unicode Hebrew letters of the word, in reading order, in the same font.
# SHOT_DIR, when set, keeps the two pictures (PPM) for a person to look at.
set -u
zemba=${1:?usage: receiver_xvfb.sh path/to/zemba path/to/latin1_receiver font-folder}
receiver=${2:?}
fonts=${3:?}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip
xvfb_start
zemba_start

# The line starts with a word of its own: clear it, then type shalom on the Hebrew keyboard
# (the default) and copy it in reading order.
clear_line
type_text 40 "akuo"
expect_copy "Copy Rev" "f9 ec e5 ed" alt+r

"$receiver" --font-dir "$fonts" --shot "$work/pasted.ppm" >"$work/pasted.txt" 2>&1 &
receiving=$!
wait_window 'Latin-1 receiver'
xdotool windowfocus --sync "$window"
keys ctrl+v
wait_gone "$receiving" "the receiving program to paste, draw and end"
wait "$receiving" || fail "the receiving program failed: $(cat "$work/pasted.txt")"
[ "$(cat "$work/pasted.txt")" = "f9 ec e5 ed" ] || fail "it received '$(cat "$work/pasted.txt")'"

"$receiver" --font-dir "$fonts" --shot "$work/unicode.ppm" --text "שלום" >/dev/null ||
    fail "the receiving program could not draw the Unicode word"
if [ -n "${SHOT_DIR:-}" ]; then cp "$work/pasted.ppm" "$work/unicode.ppm" "$SHOT_DIR/"; fi
# Not an empty field: some pixels are dark.
[ "$(tail -c +15 "$work/pasted.ppm" | od -An -v -tu1 | tr -s ' ' '\n' | awk '$1 < 100' | wc -l)" -gt 30 ] ||
    fail "the receiving field shows nothing"
cmp -s "$work/pasted.ppm" "$work/unicode.ppm" ||
    fail "the pasted bytes do not look like the Hebrew word"
echo "PASS: the receiving program shows the pasted bytes as the Hebrew word"
