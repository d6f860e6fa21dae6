#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first start on a machine without the Web Hebrew fonts installed system-wide, with a
# fresh configuration folder: the program finds its own fonts (beside it in the build tree,
# or in the installed shared font folder), shows no message, and the options file it writes
# names its default font. The list of its fonts is kept in its own cache folder, never in
# fontconfig's shared caches (the system's, the user's). The folders it makes for its files are
# its user's alone (0700), and so is the options file (0600), under a umask that would let the
# group write.
set -u
zemba=${1:?usage: firstrun_xvfb.sh path/to/zemba}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_lib.sh"
xvfb_require
export FONTCONFIG_FILE="$here/fonts-without-webhebrew.conf"
fc-list : family 2>/dev/null | grep -q '^Web Hebrew' && fail "the system's Web Hebrew fonts are still seen"
xvfb_start
touch "$work/before"

# XDG_CONFIG_HOME does not exist yet: the program makes it.
(umask 002 && exec "$zemba") >"$work/out.log" 2>&1 &
app=$!
main=""
end=$((SECONDS + $(wait_limit 30)))
while [ -z "$main" ]; do
    # A message box comes before the main window shows, and is named after the program.
    [ -z "$(window_named Zemba)" ] || fail "a message box came up"
    kill -0 "$app" 2>/dev/null || fail "the program ended before its main window appeared"
    [ "$SECONDS" -lt "$end" ] || fail "timed out after $(wait_limit 30) s waiting for the main window"
    main=$(window_named 'Web Hebrew Editor for an English Keyboard')
    [ -n "$main" ] || sleep 0.1
done
# Showing the window writes the options file.
ini="$XDG_CONFIG_HOME/zemba/ZEMBA.INI"
wait_file "$ini" '^Font='
expect_no_window Zemba 1 "a message box came up late"
grep -q $'^Font=Web Hebrew Monospace\r$' "$ini" || fail "the options file names another font: $(grep Font= "$ini")"
zemba_quit
for made in "$XDG_CONFIG_HOME" "$XDG_CONFIG_HOME/zemba"; do
    [ "$(stat -c %a "$made")" = 700 ] || fail "the folder $made was made $(stat -c %a "$made"), not 700"
done
[ "$(stat -c %a "$ini")" = 600 ] || fail "the options file was made $(stat -c %a "$ini"), not 600"

# The fonts lie in the tree the program was run from: the build folder, or the installed one.
tree=$(cd "$(dirname "$zemba")/.." && pwd)
shared=$(find /var/cache/fontconfig "$XDG_CACHE_HOME/fontconfig" -type f -newer "$work/before" \
    -exec grep -l -F -- "$tree/" {} + 2>/dev/null)
[ -z "$shared" ] || fail "fontconfig's shared cache got a file for the program's fonts: $shared"
find "$XDG_CACHE_HOME/zemba/fontconfig" -type f -exec grep -q -F -- "$tree/" {} \; -print 2>/dev/null |
    grep -q . || fail "no list of the program's fonts in its own cache folder"
echo "PASS: first start with no message, the options file names Web Hebrew Monospace, and the fonts' list is the program's own"
