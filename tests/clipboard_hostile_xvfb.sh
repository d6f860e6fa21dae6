#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Clipboard owners that answer in faulty or unusual ways, each pasted into the main line (Ctrl+V)
# and into the Mini-edit (Paste Rev) as a person would: text comes in under the field's rule for
# bytes it cannot hold, a refused paste says so in one message box and changes nothing, an image
# pastes nothing without a word. An owner that sends its text slowly is given up within the
# paste's bound; while a paste waits the window repaints, and Escape cancels it. The lines pasted
# into the main line go to the favourites, which come back whole after a restart.
set -u
usage="usage: clipboard_hostile_xvfb.sh path/to/zemba path/to/hostile_owner path/to/cover_window"
zemba=${1:?$usage}
hostile=${2:?$usage}
cover=${3:?$usage}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip
xvfb_start

owner_pid=""
stop_owner() {
    [ -n "$owner_pid" ] || return 0
    kill "$owner_pid" 2>/dev/null
    wait "$owner_pid" 2>/dev/null
    owner_pid=""
}
trap 'stop_owner; xvfb_cleanup' EXIT

# Starts a hostile owner and waits until it holds the clipboard. The next copy of the test's
# marker takes the clipboard from it again, which ends it.
start_owner() { # mode [arg]
    stop_owner
    "$hostile" "$@" >"$work/owner.out" 2>&1 &
    owner_pid=$!
    wait_file "$work/owner.out" '^owner$'
}

# The program's peak memory must stay far below the size of a refused clipboard: it reads no
# more than its limit and keeps none of it.
peak_limit_kb=$((300 * 1024))
check_peak() { # what
    local peak
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$app/status")
    [ -n "$peak" ] || fail "$1: no peak memory for the program (it ended?)"
    [ "$peak" -le "$peak_limit_kb" ] || fail "$1: the program's peak memory is $peak kB, over $peak_limit_kb kB"
}

fav="$XDG_CONFIG_HOME/zemba/ZEMBA.FAV"
file_hex() { od -An -v -tx1 "$1" 2>/dev/null | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
fav_is() { [ "$(file_hex "$fav")" = "$1" ]; }

# The Mini-edit's Clear button has no access key: it is clicked.
clear_mini() {
    xdo mousemove --window "$mini" 336 124 click 1
    expect_copy "the Mini-edit after Clear" "" alt+r
}

# mode | argument | what the main line then holds | what the Mini-edit then holds (logical)
# as hex bytes, or "box" (one message box, nothing changed), or "none" (no box, nothing changed).
# A row that refuses leaves the field as the row before it left it, so the check sees a paste
# that took something away as well as one that added something.
lf_mini="6f 6e 65 0d 0a 74 77 6f 0d 0a 74 68 72 65 65"
cases=(
    "nul||61 62 63|61 62 63"
    "nodata||box|box"
    "lf||6f 6e 65 20 74 77 6f 20 74 68 72 65 65|$lf_mini"
    "stall||box|box"
    "raw||f9 ec e5 ed|f9 ec e5 ed"
    "huge||box|box"
    "liar||box|box"
    "ok|שלום|ed e5 ec f9|f9 ec e5 ed"
    "badutf8||box|box"
    "image||none|none"
    "drip||box|box"
    "tiny||box|box"
    "many||6d 61 6e 79|6d 61 6e 79"
)

# The owner has answered a request for data, not only the list of its formats.
asked_for_data() { grep '^request ' "$work/owner.out" | grep -qvE '^request (TARGETS|TIMESTAMP)$'; }

# Checks what a paste from the running owner did to a field. `now` is what the field held
# before, what a paste that changes nothing leaves.
check_paste() { # where window mode expected now copy-key
    local where=$1 win=$2 mode=$3 want=$4 now=$5 copykey=$6 boxes
    case $want in
        box)
            boxes=$(answer_boxes "$(wait_limit 3)")
            [ "$boxes" = 1 ] || fail "$mode, $where: the refused paste gave $boxes message boxes within $(wait_limit 3) s, not one"
            want=$now
            ;;
        none)
            expect_no_window Zemba 2 "$mode, $where: a message box came"
            # It was looked at all the same.
            grep -q '^request ' "$work/owner.out" || fail "$mode, $where: the owner was never asked"
            want=$now
            ;;
        *)
            # The copy that checks the field takes the clipboard from the owner: not before the
            # owner has handed its text over (Paste Rev, an access key, clicks a moment later).
            wait_for 10 "$mode, $where: the owner to be asked for its text" asked_for_data
            ;;
    esac
    kill -0 "$app" 2>/dev/null || fail "$mode, $where: the program ended"
    case $mode in huge | liar) check_peak "$mode, $where" ;; esac
    xdotool windowfocus --sync "$win" # a message box answered leaves the focus nowhere
    expect_copy "$mode, $where" "$want" "$copykey"
}

zemba_start
# Options, Hebrew Autocorrect: off, so that the line holds the bytes pasted as they came (with it
# on, a final letter pasted where a word begins takes its normal form).
keys alt+o h
clear_line
# Tab to the Expand box and check it: the Mini-edit opens.
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab space
wait_window 'Zemba Mini-edit'
mini=$window

line_now="" # what the main line holds, as hex bytes
mini_now="" # the Mini-edit's logical text
fav_now=""  # the favourites file
phrases=()
for row in "${cases[@]}"; do
    IFS='|' read -r mode arg line_want mini_want <<<"$row"
    args=("$mode")
    [ -n "$arg" ] && args+=("$arg")

    xdotool windowfocus --sync "$main"
    case $line_want in box | none) ;; *) clear_line ;; esac
    start_owner "${args[@]}"
    xdotool windowfocus --sync "$main"
    keys ctrl+v
    check_paste "main line" "$main" "$mode" "$line_want" "$line_now" alt+y
    case $line_want in
        box | none) ;;
        *)
            line_now=$line_want
            keys alt+e a # Edit, Add to Favourites
            phrases+=("$line_want")
            fav_now="${fav_now:+$fav_now }$line_want 0d 0a"
            wait_for 10 "$mode: the line added to ZEMBA.FAV ('$fav_now')" fav_is "$fav_now"
            ;;
    esac

    xdotool windowfocus --sync "$mini"
    case $mini_want in box | none) ;; *) clear_mini ;; esac
    start_owner "${args[@]}"
    xdotool windowfocus --sync "$mini"
    keys alt+v # Paste Rev
    check_paste "Mini-edit" "$mini" "$mode" "$mini_want" "$mini_now" alt+r
    case $mini_want in box | none) ;; *) mini_now=$mini_want ;; esac
    stop_owner
done

# A paste still coming, from an owner that announces nearly the limit (the bound is then near its
# most, 10 s) and sends a byte every 0.9 s: the window repaints while it waits, and Escape
# cancels it at once, without a message and with nothing changed. Had the paste still waited,
# the copy after it would not have been taken (the window takes no input meanwhile).
for where in main mini; do
    if [ $where = main ]; then win=$main now=$line_now copykey=alt+y pastekey=ctrl+v; else
        win=$mini now=$mini_now copykey=alt+r pastekey=alt+v
    fi
    start_owner drip 33000000
    xdotool windowfocus --sync "$win"
    keys "$pastekey"
    wait_for 5 "slow owner, $where: the owner to be asked for its text" asked_for_data
    "$cover" "$win" 3 >"$work/cover.out" 2>&1 ||
        fail "slow owner, $where: the window did not repaint while the paste waited: $(cat "$work/cover.out")"
    [ -z "$(window_named Zemba)" ] || fail "slow owner, $where: a message box came before Escape"
    keys Escape
    expect_copy "slow owner, $where, after Escape" "$now" "$copykey"
    expect_no_window Zemba 2 "slow owner, $where: a message box came after Escape"
    stop_owner
done

# After a restart the file holds every phrase added, in order, and the list gives each of them
# back: Paste Fav of the first, then of each next one (Shift+Tab from the line to the list,
# Down to the next phrase), each seen through Copy Rev.
zemba_quit
fav_is "$fav_now" || fail "ZEMBA.FAV after File, Exit: expected '$fav_now', it held '$(file_hex "$fav")'"
zemba_start
fav_is "$fav_now" || fail "ZEMBA.FAV after a restart: expected '$fav_now', it held '$(file_hex "$fav")'"
for i in "${!phrases[@]}"; do
    [ "$i" = 0 ] || keys shift+Tab Down
    expect_pasted_phrase "favourite phrase $((i + 1)) pasted after a restart" "${phrases[i]}" alt+c alt+p
done
zemba_quit
echo "PASS: faulty and unusual clipboard owners pasted under each field's rule or were refused" \
    "with one message; the pasted lines came back from the favourites"
