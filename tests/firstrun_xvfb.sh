#!/usr/bin/env bash
# The first start on a machine without the Web Hebrew fonts installed system-wide, with a
# fresh configuration folder: the program finds its own fonts (beside it in the build tree,
# or in the installed shared font folder), shows no message, and the options file it writes
# names its default font.
set -u
zemba=${1:?usage: firstrun_xvfb.sh path/to/zemba}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_lib.sh"
xvfb_require
export FONTCONFIG_FILE="$here/fonts-without-webhebrew.conf"
fc-list : family 2>/dev/null | grep -q '^Web Hebrew' && fail "the system's Web Hebrew fonts are still seen"
xvfb_start

"$zemba" >"$work/out.log" 2>&1 &
app=$!
main=""
for _ in $(seq 150); do
    # A message box comes before the main window shows, and is named after the program.
    xdotool search --onlyvisible --name '^Zemba$' >/dev/null 2>&1 && fail "a message box came up"
    main=$(xdotool search --onlyvisible --name '^Web Hebrew Editor for an English Keyboard$' 2>/dev/null | head -n1)
    [ -n "$main" ] && break
    sleep 0.1
done
[ -n "$main" ] || fail "the main window did not appear"
sleep 1
xdotool search --onlyvisible --name '^Zemba$' >/dev/null 2>&1 && fail "a message box came up late"
ini="$XDG_CONFIG_HOME/zemba/ZEMBA.INI"
[ -f "$ini" ] || fail "no options file was written"
grep -q $'^Font=Web Hebrew Monospace\r$' "$ini" || fail "the options file names another font: $(grep Font= "$ini")"
echo "PASS: first start with no message, and the options file names Web Hebrew Monospace"
