#!/usr/bin/env bash
# Starts the real program under a virtual X server with a fresh configuration folder, as a
# person would: the main window must appear with its caption and take typed keys.
set -u
zemba=${1:?usage: startup_xvfb.sh path/to/zemba}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export XDG_CONFIG_HOME="$work/config"
unset QT_QPA_PLATFORM

"$zemba" >"$work/out.log" 2>&1 &
app=$!

fail() { echo "FAIL: $*"; cat "$work/out.log"; exit 1; }

# Without the Web Hebrew fonts the program first says that its font is missing.
if ! fc-list | grep -qi "Web Hebrew Monospace"; then
    box=$(xdotool search --sync --name '^Zemba$' 2>/dev/null | head -n1) || true
    [ -n "$box" ] || fail "no message box about the missing font"
    xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
    xdotool key --window "$box" Return
fi

main=""
for _ in $(seq 100); do
    main=$(xdotool search --onlyvisible --name '^Web Hebrew Editor for an English Keyboard$' 2>/dev/null | head -n1)
    [ -n "$main" ] && break
    sleep 0.1
done
[ -n "$main" ] || fail "the main window did not appear"
xdotool windowfocus --sync "$main" 2>/dev/null || true
sleep 0.3
xdotool type --delay 20 "akuo" || fail "xdotool could not type"
xdotool key Home BackSpace Delete Return
sleep 0.3
kill -0 "$app" 2>/dev/null || fail "the program ended while keys were typed"
[ -d "$XDG_CONFIG_HOME" ] && ls "$XDG_CONFIG_HOME"
echo "PASS: the main window appeared and took typed keys"
