# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the end-to-end tests: a virtual X server of their own, the real program started
# with a fresh configuration folder, and the keys and clipboard as a person would use them.
# Source this file, then call xvfb_start and zemba_start.
#
# The tests never sleep to let something happen: they wait for what they need (a window, the
# clipboard taken, a file, the program gone) with the wait_* helpers below, which fail the test
# with what was awaited when it does not come in time. The only fixed times left are part of
# what is tested: how long a key is held, how long no message box may appear.

# How long a wait may take, in seconds; WAIT_SCALE multiplies them all on a slow machine.
WAIT_SCALE=${WAIT_SCALE:-1}
wait_limit() { echo $(($1 * WAIT_SCALE)); }

# Polls a command every tenth of a second until it succeeds; fails the test, naming what it
# waited for, when it has not after the given seconds.
wait_for() { # seconds what command...
    local limit what=$2
    limit=$(wait_limit "$1")
    shift 2
    local end=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || fail "timed out after $limit s waiting for $what"
        sleep 0.1
    done
}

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
        local end=$((SECONDS + $(wait_limit 20)))
        while [ ! -s "$work/display" ] && [ "$SECONDS" -lt "$end" ] && kill -0 "$xvfb" 2>/dev/null; do
            sleep 0.1
        done
        if [ -s "$work/display" ]; then
            export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
            # The server has said its number; it must also answer a client.
            end=$((SECONDS + $(wait_limit 20)))
            while [ "$SECONDS" -lt "$end" ] && kill -0 "$xvfb" 2>/dev/null; do
                xdotool getdisplaygeometry >/dev/null 2>&1 && break 2
                sleep 0.1
            done
        fi
        echo "Xvfb, try $attempt: $([ -s "$work/display" ] && echo "display $DISPLAY did not answer" ||
            echo "no display number")" >&2
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
        xvfb=""
    done
    [ -n "$xvfb" ] || { echo "FAIL: Xvfb did not start in three tries"; cat "$work/xvfb.log"; exit 1; }
    export XDG_CONFIG_HOME="$work/config"
    export XDG_CACHE_HOME="$work/cache"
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

# The id of the first shown window whose caption is exactly the name, or nothing.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }

# Answers a message box with Return and waits for that box to go.
box_shown() { xdotool search --onlyvisible --name '^Zemba$' 2>/dev/null | grep -qx "$1"; }
answer_box() { # window id
    xdotool windowfocus --sync "$1" 2>/dev/null
    xdo key --clearmodifiers Return
    wait_for 10 "the message box to close after Return" eval "! box_shown $1"
}

# Waits for a window with this caption to be shown; sets $window to its id.
wait_window() { # name [seconds]
    window=""
    local end=$((SECONDS + $(wait_limit "${2:-30}")))
    while :; do
        window=$(window_named "$1")
        [ -n "$window" ] && return 0
        [ "$SECONDS" -lt "$end" ] || fail "timed out after $(wait_limit "${2:-30}") s waiting for the window '$1'"
        sleep 0.1
    done
}

# Fails when a window with this caption shows within the seconds given: the one place where a
# test watches for a while, since what it checks is that nothing comes.
expect_no_window() { # name seconds what
    local end=$((SECONDS + $2))
    while [ "$SECONDS" -lt "$end" ]; do
        [ -z "$(window_named "$1")" ] || fail "$3"
        sleep 0.1
    done
}

# Waits for a process to end.
wait_gone() { # pid what [seconds]
    wait_for "${3:-30}" "$2" eval "! kill -0 $1 2>/dev/null"
}

# Waits for a file to exist (and, with a pattern, to have a line matching it).
wait_file() { # path [extended regular expression]
    if [ $# -gt 1 ]; then
        wait_for 30 "a line matching '$2' in $1" grep -Eq -- "$2" "$1"
    else
        wait_for 30 "the file $1" test -e "$1"
    fi
}

# Starts the program, answers the missing-font message when one comes, and waits for the main
# window to have the keyboard focus. Sets $app and $main.
zemba_start() {
    "$zemba" >"$work/out.log" 2>&1 &
    app=$!
    main=""
    local end=$((SECONDS + $(wait_limit 30))) box
    while [ -z "$main" ]; do
        kill -0 "$app" 2>/dev/null || fail "the program ended before its main window appeared"
        [ "$SECONDS" -lt "$end" ] || fail "timed out after $(wait_limit 30) s waiting for the main window"
        box=$(window_named Zemba)
        if [ -n "$box" ]; then
            answer_box "$box"
            continue
        fi
        main=$(window_named 'Web Hebrew Editor for an English Keyboard')
        [ -n "$main" ] || sleep 0.1
    done
    xdotool windowfocus --sync "$main"
}

# Ends the program with File, Exit and waits for it to be gone; its exit status must be 0 (a
# sanitizer report at exit, a leak among them, makes it other).
zemba_quit() {
    xdotool windowfocus --sync "$main"
    keys alt+f x
    wait_gone "$app" "the program to end after File, Exit"
    local status=0
    wait "$app" || status=$?
    app=""
    [ "$status" = 0 ] || fail "the program ended with exit status $status"
}

# Bytes as hex, a space between them: of a text, and of what another program gets from the
# clipboard in a target (as 8-bit text, STRING; as Unicode, UTF8_STRING).
hex() { printf '%s' "$1" | od -An -v -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
target_hex() { # target
    timeout 5 xclip -o -selection clipboard -t "$1" 2>/dev/null | od -An -v -tx1 | tr -s ' \n' ' ' |
        sed 's/^ //; s/ $//'
}
clipboard_hex() { target_hex STRING; }
unicode_hex() { target_hex UTF8_STRING; }
# Fails unless the clipboard gives the expected bytes in the target.
expect_target() { # what target expected-hex
    local got
    got=$(target_hex "$2")
    [ "$got" = "$3" ] || fail "$1: expected $2 '$3', the clipboard gave '$got'"
}

# The clipboard processes ($keeper, the program's zemba-clipboard) alive on this test's
# display. One that has ended may stay a zombie here (nothing reaps it): it is not counted.
keepers() {
    local proc state
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/exe" 2>/dev/null)" = "$keeper" ] || continue
        state=$(sed 's/.*) //' "$proc/stat" 2>/dev/null | cut -d' ' -f1)
        case $state in "" | Z) continue ;; esac
        tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY" || continue
        echo "${proc#/proc/}"
    done
}
keepers_are() { [ "$(keepers | wc -l)" = "$1" ]; }

# Input goes through xdotool, which ends each command with a request that the X server answers
# only after it has taken the keys and clicks before it. Without that the server may still hold
# the last keys of one xdotool when it takes the first of the next (each has a connection of its
# own, and the server does not order what comes from different connections), and a copy could
# come before the last letters typed. Once the server has taken them, the program handles them
# in order, before anything that a later request asks of it.
xdo() { xdotool "$@" getmouselocation >/dev/null; }

# Presses keys (xdotool key names), 40 ms apart.
keys() { xdo key --delay 40 "$@"; }

# Types text of letters, digits and spaces, a key at a time, the given milliseconds apart.
type_text() { # milliseconds text
    local i c names=()
    for ((i = 0; i < ${#2}; i++)); do
        c=${2:i:1}
        [ "$c" = " " ] && c=space
        names+=("$c")
    done
    xdo key --delay "$1" "${names[@]}"
}

# Presses keys that copy, and sets $clip to what the clipboard then holds, as hex bytes. The
# clipboard first gets a marker of the test's own, so that the copy is seen when the program
# takes the clipboard, even when it copies the same bytes as before.
marker_hex="7a 65 6d 62 61 2d 74 65 73 74 2d 6d 61 72 6b 65 72" # "zemba-test-marker"
clipboard_is_marker() { [ "$(clipboard_hex)" = "$marker_hex" ]; }
clipboard_not_marker() { [ "$(clipboard_hex)" != "$marker_hex" ]; }
put_marker() {
    printf 'zemba-test-marker' | xclip -selection clipboard -t STRING -i
    wait_for 10 "the test's marker in the clipboard" clipboard_is_marker
}
copy() { # keys...
    put_marker
    keys "$@"
    wait_for 10 "the program to take the clipboard after the keys $*" clipboard_not_marker
    clip=$(clipboard_hex)
}

# Copies with the keys and fails unless the clipboard then holds the expected bytes.
expect_copy() { # what expected-hex keys...
    local what=$1 expected=$2
    shift 2
    copy "$@"
    [ "$clip" = "$expected" ] || fail "$what: expected '$expected', the clipboard held '$clip'"
}

# Paste Fav goes through the clipboard: its own copy of the phrase is the first change the test
# sees, before a copy command pressed after it has run. Presses the keys, the last of them Copy
# Rev (Alt+R), and waits for the clipboard to hold the reversed phrase, which differs from the phrase itself: only then has everything the
# keys do been done, the focus Copy Rev gives back to the line included.
expect_pasted_phrase() { # what phrase-hex keys...
    local what=$1 want="" byte end
    for byte in $2; do want="$byte${want:+ $want}"; done
    [ "$want" != "$2" ] || fail "$what: a phrase that reads the same backwards shows no Copy Rev"
    shift 2
    put_marker
    keys "$@" alt+r
    end=$((SECONDS + $(wait_limit 10)))
    until clip=$(clipboard_hex) && [ "$clip" = "$want" ]; do
        [ "$SECONDS" -lt "$end" ] ||
            fail "$what: Copy Rev should have given '$want'; after $(wait_limit 10) s the clipboard held '$clip'"
        sleep 0.1
    done
}

# Clear (Alt+C), and waits until it is done: Copy All, clicked after it, shows the line empty.
clear_line() { expect_copy "the line after Clear" "" alt+c alt+y; }

# Answers the program's message boxes for a few seconds; prints how many there were. It watches
# for the whole time, since the count is what is checked. Call it as $(answer_boxes N): a
# failed wait inside then ends only the count, which comes out short.
answer_boxes() { # seconds
    local n=0 end=$((SECONDS + $1)) box
    while [ "$SECONDS" -lt "$end" ]; do
        box=$(window_named Zemba)
        if [ -n "$box" ]; then
            answer_box "$box"
            n=$((n + 1))
            continue
        fi
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    echo "$n"
}
