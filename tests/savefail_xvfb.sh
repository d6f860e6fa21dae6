#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Saves that fail while the window is shown or resized: with no folder the options can be
# written to, each autosave's error box comes once, after the window system's event, and the
# program goes on with the line as it was.
set -u
zemba=${1:?usage: savefail_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip
xvfb_start

# A plain file where the configuration folder should be: no save can succeed.
mkdir -p "$XDG_CONFIG_HOME"
echo "not a folder" >"$XDG_CONFIG_HOME/zemba"

"$zemba" >"$work/out.log" 2>&1 &
app=$!
main=""
early=0
end=$((SECONDS + $(wait_limit 30)))
while [ -z "$main" ]; do
    kill -0 "$app" 2>/dev/null || fail "the program ended before its main window appeared"
    [ "$SECONDS" -lt "$end" ] || fail "timed out after $(wait_limit 30) s waiting for the main window"
    # Boxes before the window is seen: a missing font, the failed save of the first show.
    box=$(window_named Zemba)
    if [ -n "$box" ]; then
        answer_box "$box"
        early=$((early + 1))
        continue
    fi
    main=$(window_named 'Web Hebrew Editor for an English Keyboard')
    [ -n "$main" ] || sleep 0.1
done

# Showing the window is a resize, and its autosave fails.
boxes=$(answer_boxes 3)
kill -0 "$app" 2>/dev/null || fail "the program ended after the start-up boxes"
[ $((early + boxes)) -ge 1 ] || fail "no box for the failed save at start-up"

for size in "600 300" "420 260"; do
    # shellcheck disable=SC2086 # two numbers
    xdo windowsize "$main" $size
    boxes=$(answer_boxes 3)
    kill -0 "$app" 2>/dev/null || fail "the program ended after a resize to $size ($boxes boxes answered)"
    [ "$boxes" = 1 ] || fail "a resize to $size gave $boxes boxes, not one"
done

xdotool windowfocus --sync "$main"
expect_copy "Copy All after the failed saves" "fa e9 f8 e1 f2" alt+y
kill -0 "$app" 2>/dev/null || fail "the program ended"
grep -q "QString::arg" "$work/out.log" && fail "a message was built without its argument"
echo "PASS: failed saves during resizes were reported after them, and the program went on"
