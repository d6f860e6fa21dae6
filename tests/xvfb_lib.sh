# Helpers for the end-to-end tests: a virtual X server of their own, the real program started
# with a fresh configuration folder, and the keys and clipboard as a person would use them.
# Source this file, then call xvfb_start and zemba_start.

xvfb_require() {
    for tool in Xvfb xdotool "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
}

xvfb_start() {
    work=$(mktemp -d)
    trap xvfb_cleanup EXIT
    # A server that dies at start (a display number that another test's server has just
    # left behind, say) is started again.
    local attempt
    for attempt in 1 2 3; do
        : >"$work/display"
        # Auto-repeat after 250 ms, then every 30 ms, so held keys repeat within a test. No
        # reset when the last client leaves: a program started again at that moment would
        # find no server.
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset -ardelay 250 -arinterval 30 \
            3>"$work/display" 2>"$work/xvfb.log" &
        xvfb=$!
        for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
        if [ -s "$work/display" ]; then
            export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
            for _ in $(seq 50); do
                xdotool getdisplaygeometry >/dev/null 2>&1 && break 2
                sleep 0.1
            done
        fi
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
        xvfb=""
    done
    [ -n "$xvfb" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    export XDG_CONFIG_HOME="$work/config"
    mkdir -m 700 "$work/run"
    export XDG_RUNTIME_DIR="$work/run"
    unset QT_QPA_PLATFORM
}

xvfb_cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*"
    [ -f "$work/out.log" ] && cat "$work/out.log"
    exit 1
}

# Starts the program, answers the missing-font message when one comes, and waits for the main
# window to have the keyboard focus. Sets $app and $main.
zemba_start() {
    "$zemba" >"$work/out.log" 2>&1 &
    app=$!
    main=""
    for _ in $(seq 150); do
        local box
        box=$(xdotool search --onlyvisible --name '^Zemba$' 2>/dev/null | head -n1)
        if [ -n "$box" ]; then
            xdotool windowfocus --sync "$box"
            xdotool key --clearmodifiers Return
            sleep 0.2
            continue
        fi
        main=$(xdotool search --onlyvisible --name '^Web Hebrew Editor for an English Keyboard$' 2>/dev/null | head -n1)
        [ -n "$main" ] && break
        sleep 0.1
    done
    [ -n "$main" ] || fail "the main window did not appear"
    # A message box may still come up after the main window (a late start-up step).
    sleep 0.3
    box=$(xdotool search --onlyvisible --name '^Zemba$' 2>/dev/null | head -n1)
    if [ -n "$box" ]; then
        xdotool windowfocus --sync "$box"
        xdotool key --clearmodifiers Return
    fi
    xdotool windowfocus --sync "$main"
    sleep 0.3
}

# What another program gets from the clipboard as 8-bit text, as hex bytes.
clipboard_hex() {
    timeout 5 xclip -o -selection clipboard -t STRING | od -An -v -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}

keys() { xdotool key --delay 40 "$@"; sleep 0.2; }

# Answers the program's message boxes for a few seconds; prints how many there were.
answer_boxes() { # seconds
    local n=0 end=$((SECONDS + $1)) box
    while [ "$SECONDS" -lt "$end" ]; do
        box=$(xdotool search --onlyvisible --name '^Zemba$' 2>/dev/null | head -n1)
        if [ -n "$box" ]; then
            xdotool windowfocus --sync "$box" 2>/dev/null
            xdotool key --clearmodifiers Return
            n=$((n + 1))
            for _ in $(seq 30); do
                xdotool search --onlyvisible --name '^Zemba$' 2>/dev/null | grep -qx "$box" || break
                sleep 0.1
            done
            continue
        fi
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    echo "$n"
}
