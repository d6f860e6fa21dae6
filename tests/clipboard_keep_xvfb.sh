#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A copy outlives the program, as a person sees it with xclip: zemba-clipboard, one process for
# every copy while the program runs, serves it after File, Exit and ends when another program
# copies; with a clipboard manager running it hands the copy over and ends; after the program
# ends it stays behind only while it holds the clipboard. A large copy goes out in parts, also
# as two targets into one window at once.
set -u
usage="usage: clipboard_keep_xvfb.sh path/to/zemba path/to/clipboard_manager path/to/incr_requestor"
usage="$usage path/to/hostile_owner"
zemba=${1:?$usage}
manager=${2:?$usage}
requestor=${3:?$usage}
hostile=${4:?$usage}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip
xvfb_start

started=() # the programs this test starts besides Zemba: other programs' copies, the manager
cleanup() {
    local alive
    mapfile -t alive < <(keepers)
    kill "${started[@]}" "${alive[@]}" 2>/dev/null
    xvfb_cleanup
}
trap cleanup EXIT

keeper="$(cd "$(dirname "$zemba")" && pwd -P)/zemba-clipboard"
[ -x "$keeper" ] || fail "no $keeper beside the program"
[ -x "$manager" ] || fail "no clipboard manager at $manager"



# Another program copies text, as xclip does; it serves until something else takes the
# clipboard.
other_copy() { # text
    printf '%s' "$1" | xclip -quiet -selection clipboard -t STRING -i >/dev/null 2>&1 &
    started+=($!)
    wait_for 10 "another program's copy in the clipboard" eval "[ \"\$(clipboard_hex)\" = '$(hex "$1")' ]"
}

# The start-up line: the Hebrew word for Hebrew, in visual order.
shown="fa e9 f8 e1 f2"
# Copy All gives Unicode programs the bytes as the Latin-1 letters they are in a Web Hebrew
# font; Copy Unicode gives the Hebrew letters in reading order.
latin1=$(hex "úéøáò")
reading=$(hex "עברית")

# Copy All, then File, Exit: the copy is still there, as 8-bit text and as Unicode, served by
# one clipboard process, which ends when another program copies.
zemba_start
expect_copy "Copy All of the start-up line" "$shown" alt+y
zemba_quit
expect_target "after File, Exit" STRING "$shown"
expect_target "after File, Exit" UTF8_STRING "$latin1"
keepers_are 1 || fail "after File, Exit: clipboard processes alive: '$(keepers)', not one"
other_copy other
wait_for 5 "the clipboard process to end once another program copied" keepers_are 0

# Copy Unicode: the line as shown for 8-bit programs, reading order for Unicode programs.
zemba_start
expect_copy "Copy Unicode" "$shown" ctrl+shift+c
expect_target "Copy Unicode" UTF8_STRING "$reading"

# With a clipboard manager running, File, Exit hands the copy over; the clipboard process ends
# once the manager has it, and the manager serves the copy from then on.
"$manager" >"$work/manager.out" 2>&1 &
started+=($!)
wait_file "$work/manager.out" '^manager$'
expect_copy "Copy All with a clipboard manager running" "$shown" alt+y
zemba_quit
wait_for 5 "the clipboard manager to be asked to save the copy" grep -q '^saved' "$work/manager.out"
grep -qx 'saved 5' "$work/manager.out" || fail "the manager saved: $(grep '^saved' "$work/manager.out")"
# Asked as the convention has it: at the time the clipboard was taken, with the targets to save.
asked=$(grep '^asked' "$work/manager.out")
for word in timed STRING UTF8_STRING 'text/plain;charset=ISO-8859-8'; do
    case " $asked " in *" $word "*) ;; *) fail "the manager was $asked, without $word" ;; esac
done
wait_for 2 "the clipboard process to end once the manager saved the copy" keepers_are 0
wait_file "$work/manager.out" '^owner$'
expect_target "from the clipboard manager" STRING "$shown"
expect_target "from the clipboard manager" UTF8_STRING "$latin1"
kill "${started[-1]}"
wait "${started[-1]}" 2>/dev/null

# One clipboard process serves every copy while Zemba runs, whether or not it holds the
# clipboard (another program copies before each of these copies, and in between); one that has
# gone is started again at the next copy; and File, Exit ends it where the program's copy no
# longer holds the clipboard, leaving the other program's copy alone.
zemba_start
expect_copy "Copy All" "$shown" alt+y
wait_for 5 "a clipboard process after the first copy" keepers_are 1
first=$(keepers)
for round in 1 2 3; do
    expect_copy "Copy Unicode, round $round" "$shown" ctrl+shift+c
    expect_target "Copy Unicode, round $round" UTF8_STRING "$reading"
    expect_copy "Copy All, round $round" "$shown" alt+y
    expect_target "Copy All, round $round" UTF8_STRING "$latin1"
done
[ "$(keepers)" = "$first" ] || fail "after seven copies: clipboard processes '$(keepers)', not the first, $first"
other_copy other
sleep 0.5 # time enough for a process that ends when it loses the clipboard to be gone
[ "$(keepers)" = "$first" ] || fail "another program copied while Zemba runs: clipboard processes '$(keepers)', not $first"
kill "$first"
wait_for 5 "the clipboard process to end when killed" keepers_are 0
expect_copy "Copy All after the clipboard process was killed" "$shown" alt+y
wait_for 5 "a new clipboard process after the first was killed" keepers_are 1
[ "$(keepers)" != "$first" ] || fail "the killed clipboard process $first still counted"
other_copy other
zemba_quit
wait_for 5 "the clipboard process to end after File, Exit without the clipboard" keepers_are 0
expect_target "after File, Exit without the clipboard" STRING "$(hex other)"

# A copy of 3 MiB goes out in parts; two programs' worth of it, STRING and UTF8_STRING, asked
# for at once into one window, both come whole (the end of one transfer does not stop the
# other). The text, 3 MiB of letters from another program, is pasted into the Mini-edit and
# copied back with Copy Rev once the paste has been read whole (the window takes no keys while
# a paste is coming).
size=3145728
head -c "$size" /dev/zero | tr '\0' a >"$work/large"
"$hostile" huge "$size" >"$work/owner.out" 2>&1 &
started+=($!)
wait_file "$work/owner.out" '^owner$'
zemba_start
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab space # the Expand box, checked: the Mini-edit opens
wait_window 'Zemba Mini-edit'
xdotool windowfocus --sync "$window"
keys alt+v # Paste Rev
wait_file "$work/owner.out" '^sent '
put_marker
keys alt+r # Copy Rev
wait_for 20 "the program to take the clipboard after Copy Rev" clipboard_not_marker
mkdir "$work/got"
"$requestor" "$work/got" STRING UTF8_STRING >"$work/requestor.out" 2>&1 ||
    fail "two transfers into one window: $(cat "$work/requestor.out")"
for target in STRING UTF8_STRING; do
    grep -qx "$target parts" "$work/requestor.out" || fail "$target did not come in parts"
    cmp -s "$work/large" "$work/got/$target" ||
        fail "$target of the large copy: $(stat -c %s "$work/got/$target") bytes, not the text pasted"
done
zemba_quit
other_copy other
wait_for 5 "the clipboard process to end once another program copied" keepers_are 0
echo "PASS: copies outlived the program, one clipboard process served them all, they went to the" \
    "clipboard manager, left nothing behind, and went out whole in parts"
