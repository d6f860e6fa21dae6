#!/usr/bin/env bash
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
for _ in $(seq 100); do
    # Boxes before the window is seen: a missing font, the failed save of the first show.
    box=$(xdotool search --onlyvisible --name '^Zemba$' 2>/dev/null | head -n1)
    if [ -n "$box" ]; then
        xdotool windowfocus --sync "$box" 2>/dev/null
        xdotool key --clearmodifiers Return
        early=$((early + 1))
        sleep 0.3
        continue
    fi
    main=$(xdotool search --onlyvisible --name '^Web Hebrew Editor for an English Keyboard$' 2>/dev/null | head -n1)
    [ -n "$main" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
[ -n "$main" ] || fail "the main window did not appear"

# Showing the window is a resize, and its autosave fails.
boxes=$(answer_boxes 3)
kill -0 "$app" 2>/dev/null || fail "the program ended after the start-up boxes"
[ $((early + boxes)) -ge 1 ] || fail "no box for the failed save at start-up"

for size in "600 300" "420 260"; do
    # shellcheck disable=SC2086 # two numbers
    xdotool windowsize "$main" $size
    boxes=$(answer_boxes 3)
    kill -0 "$app" 2>/dev/null || fail "the program ended after a resize to $size ($boxes boxes answered)"
    [ "$boxes" = 1 ] || fail "a resize to $size gave $boxes boxes, not one"
done

xdotool windowfocus --sync "$main"
sleep 0.3
keys alt+y # Copy All
got=$(clipboard_hex)
[ "$got" = "fa e9 f8 e1 f2" ] || fail "the line is '$got' after the failed saves"
kill -0 "$app" 2>/dev/null || fail "the program ended"
grep -q "QString::arg" "$work/out.log" && fail "a message was built without its argument"
echo "PASS: failed saves during resizes were reported after them, and the program went on"
