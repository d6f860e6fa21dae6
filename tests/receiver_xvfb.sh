#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A program with no Hebrew support receives a word from Zemba twice: it reads the clipboard's
# STRING target as Latin-1 and shows the bytes one glyph each, from left to right, in "Web
# Hebrew Monospace". Pasted after Copy All, the word must look as Zemba shows it, which is how
# Pango, which lays out right-to-left text itself, draws the Hebrew word in the same font;
# pasted after Copy Rev, it must look mirrored, as Pango draws the word forced left to right.
# SHOT_DIR, when set, keeps the pictures (PPM, PGM) for a person to look at.
set -u
zemba=${1:?usage: receiver_xvfb.sh path/to/zemba path/to/latin1_receiver font-folder}
receiver=${2:?}
fonts=$(cd "${3:?}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_lib.sh"
xvfb_require xclip pango-view python3
xvfb_start
zemba_start

# The line starts with a word of its own: clear it, then type shalom on the Hebrew keyboard
# (the default). The line shows it as Hebrew is read, its first letter at the right.
clear_line
type_text 40 "akuo"
expect_copy "Copy All" "ed e5 ec f9" alt+y

"$receiver" --font-dir "$fonts" --shot "$work/pasted" --fields 2 >"$work/pasted.txt" 2>&1 &
receiving=$!
wait_window 'Latin-1 receiver'
xdotool windowfocus --sync "$window"
keys ctrl+v
wait_file "$work/pasted.txt" '^ed e5 ec f9$'
xdotool windowfocus --sync "$main"
expect_copy "Copy Rev" "f9 ec e5 ed" alt+r
xdotool windowfocus --sync "$window"
keys ctrl+v
wait_gone "$receiving" "the receiving program to paste twice, draw and end"
wait "$receiving" || fail "the receiving program failed: $(cat "$work/pasted.txt")"
[ "$(cat "$work/pasted.txt")" = $'ed e5 ec f9\nf9 ec e5 ed' ] ||
    fail "it received '$(cat "$work/pasted.txt")'"

# The word as a program that lays out Hebrew shows it, and forced left to right, drawn by
# Pango's FreeType back end at the receiver's size (72 dots an inch: points are pixels) in the
# same fonts. Fontconfig keeps the list of the build's fonts under the test's folder.
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$work/fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>$fonts</dir>
</fontconfig>
EOF
draw() { # text file
    FONTCONFIG_FILE="$work/fonts.conf" pango-view -q --backend=ft2 --dpi=72 \
        --font="Web Hebrew Monospace 32" --text="$1" -o "$2" ||
        fail "pango-view could not draw '$1'"
}
draw "שלום" "$work/word.pgm"
draw $'\u202dשלום\u202c' "$work/mirrored.pgm"
if [ -n "${SHOT_DIR:-}" ]; then cp "$work"/pasted-*.ppm "$work"/*.pgm "$SHOT_DIR/"; fi

looks() { python3 "$here/receiver/looks_like.py" "$@"; }
looks "$work/pasted-1.ppm" "$work/word.pgm" "$work/mirrored.pgm" ||
    fail "Copy All's bytes do not look like the Hebrew word as Zemba shows it"
looks "$work/pasted-2.ppm" "$work/mirrored.pgm" "$work/word.pgm" ||
    fail "Copy Rev's bytes do not look like the word mirrored"
zemba_quit
echo "PASS: the receiving program shows Copy All's bytes as the Hebrew word, Copy Rev's mirrored"
