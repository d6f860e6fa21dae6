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
keys alt+c
xdotool type --delay 40 "akuo"
sleep 0.3
keys alt+r
[ "$(clipboard_hex)" = "f9 ec e5 ed" ] || fail "Copy Rev gave '$(clipboard_hex)'"

"$receiver" --font-dir "$fonts" --shot "$work/pasted.ppm" >"$work/pasted.txt" 2>&1 &
receiving=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Latin-1 receiver$' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "the receiving window did not appear: $(cat "$work/pasted.txt")"
xdotool windowfocus --sync "$window"
sleep 0.2
xdotool key ctrl+v
for _ in $(seq 50); do kill -0 "$receiving" 2>/dev/null || break; sleep 0.1; done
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
