#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# At File, Exit the copy goes to a real clipboard manager, Debian's xfce4-clipman, as a person
# sees it with xclip: the clipboard process asks it to save the copy as the clipboard-manager
# convention has it (the time the clipboard was taken, the targets to save), ends once it has,
# and the manager serves the copy's 8-bit bytes and Unicode from then on. Skipped where
# xfce4-clipman is not installed. It runs on a session bus of its own, without a panel.
set -u
zemba=${1:?usage: clipboard_clipman_xvfb.sh path/to/zemba}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_lib.sh"
xvfb_require xclip xfce4-clipman dbus-daemon python3
xvfb_start

bus=""
clipman=""
cleanup() {
    local alive
    mapfile -t alive < <(keepers)
    kill $clipman $bus "${alive[@]}" 2>/dev/null
    xvfb_cleanup
}
trap cleanup EXIT

keeper="$(cd "$(dirname "$zemba")" && pwd -P)/zemba-clipboard"
[ -x "$keeper" ] || fail "no $keeper beside the program"

# The manager's files go to the test's own folders; no accessibility bus is asked for.
export HOME="$work/home" XDG_DATA_HOME="$work/data" NO_AT_BRIDGE=1
mkdir -p "$HOME"
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
bus=$!
wait_for 10 "the session bus" test -s "$work/bus"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
xfce4-clipman >"$work/clipman.log" 2>&1 &
clipman=$!
wait_for 20 "xfce4-clipman to take CLIPBOARD_MANAGER" python3 "$here/selection_owner.py" CLIPBOARD_MANAGER

# Copy Unicode: the line as shown for 8-bit programs, the Hebrew in reading order for Unicode
# programs; both outlive the program in the manager.
shown="fa e9 f8 e1 f2"
reading=$(hex "עברית")
zemba_start
expect_copy "Copy Unicode" "$shown" ctrl+shift+c
expect_target "Copy Unicode" UTF8_STRING "$reading"
zemba_quit
wait_for 5 "the clipboard process to end once xfce4-clipman saved the copy" keepers_are 0
kill -0 "$clipman" 2>/dev/null || fail "xfce4-clipman ended: $(cat "$work/clipman.log")"
expect_target "from xfce4-clipman" STRING "$shown"
expect_target "from xfce4-clipman" UTF8_STRING "$reading"
echo "PASS: at File, Exit xfce4-clipman took the copy, and served it after the program had gone"
