#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two Zembas on one configuration folder, as two people would use them:
#  (a) both add a phrase at the same moment, round after round, through the menu: no phrase is
#      lost. The list is large enough that one's save is still going when the other's starts.
#  (b) a save that finds the favourites locked by another program for longer than it waits says
#      so once, and loses nothing: the phrase is in the file after the next save.
set -u
zemba=${1:?usage: favourites_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip flock
xvfb_start
rounds=${FAVOURITES_ROUNDS:-30}
kept=${FAVOURITES_KEPT:-400}
zdir=$XDG_CONFIG_HOME/zemba
fav=$zdir/ZEMBA.FAV

# The second program has an X server of its own: on one server a menu open in one program
# holds the keyboard until that program is done, and the other's keys would wait for it.
: >"$work/display2"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display2" 2>"$work/xvfb2.log" &
xvfb2=$!
second=""
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    [ -n "$second" ] && kill "$second" 2>/dev/null
    kill "$xvfb2" 2>/dev/null
    xvfb_cleanup
}
trap cleanup EXIT
wait_for 20 "the second X server's number" test -s "$work/display2"
display1=$DISPLAY
display2=":$(tr -dc 0-9 <"$work/display2")"
wait_for 20 "the second X server" eval "DISPLAY=$display2 xdotool getdisplaygeometry >/dev/null 2>&1"

# Phrases of 4,000 bytes to start with (400 unless set): each save reads, merges and writes
# them all.
mkdir -p "$zdir"
for ((i = 0; i < kept; i++)); do
    printf 'kept %05d %s\r\n' "$i" "$(head -c 3990 /dev/zero | tr '\0' 'k')"
done >"$fav"
cp "$fav" "$work/kept"

# How many lines of the favourites file are exactly the phrase (bytes, no line end).
count() { LC_ALL=C tr -d '\r' <"$fav" | LC_ALL=C grep -c -x -- "$1"; }
lines() { LC_ALL=C wc -l <"$fav"; }
mine=$(printf '\xfa\xe9\xf8\xe1\xf2') # the line the program starts with, which the first adds

# The second, on its own server, with its line cleared: it adds the empty phrase.
export DISPLAY=$display2
zemba_start
second=$app
clear_line
export DISPLAY=$display1
zemba_start

# ---------------------------------------------------------------- (a) at the same moment
for ((round = 1; round <= rounds; round++)); do
    # Edit, Add to Favourites, in both at once.
    DISPLAY=$display1 xdotool key --delay 10 alt+e a &
    one=$!
    DISPLAY=$display2 xdotool key --delay 10 alt+e a &
    two=$!
    wait "$one" "$two"
    end=$((SECONDS + $(wait_limit 20)))
    until [ "$(lines)" -ge $((kept + 2 * round)) ]; do
        [ "$SECONDS" -lt "$end" ] || fail "round $round: $(lines) lines, not $((kept + 2 * round)):" \
            "the first's phrase $(count "$mine") times, the second's $(count "")" \
            "$(DISPLAY=$display1 window_named Zemba)$(DISPLAY=$display2 window_named Zemba)" \
            "$(cat "$work/out.log")"
        sleep 0.1
    done
done
[ "$(count "$mine")" = "$rounds" ] || fail "(a) the first's phrase is in the file $(count "$mine") times, not $rounds"
[ "$(count "")" = "$rounds" ] || fail "(a) the second's phrase is in the file $(count "") times, not $rounds"
[ "$(lines)" = $((kept + 2 * rounds)) ] || fail "(a) the file has $(lines) lines, not $((kept + 2 * rounds))"
head -c "$(stat -c %s "$work/kept")" "$fav" | cmp -s - "$work/kept" || fail "(a) the phrases the file had were changed"
for display in "$display1" "$display2"; do
    [ -z "$(DISPLAY=$display window_named Zemba)" ] || fail "(a) a message box came on $display"
done

# ---------------------------------------------------------------- (b) locked for too long
# Another program holds the favourites' lock for longer than a save waits.
flock "$zdir/ZEMBA.FAV.lock" sleep 4 &
holder=$!
wait_for 10 "the lock held" eval "! flock -n '$zdir/ZEMBA.FAV.lock' true"
cp "$fav" "$work/before"
keys alt+e a
n=$(answer_boxes 3)
[ "$n" = 1 ] || fail "(b) $n message boxes for the save that found the lock held, not one"
cmp -s "$fav" "$work/before" || fail "(b) the file changed while another held its lock"
wait_gone "$holder" "the lock's holder to end" 10
# The next save writes the phrase that was kept.
xdotool windowfocus --sync "$main"
keys alt+f s
wait_for 10 "the kept phrase saved" test "$(count "$mine")" = $((rounds + 1))
[ -z "$(window_named Zemba)" ] || fail "(b) a message box came after the lock was let go"

zemba_quit
echo "PASS: two programs adding at once lost no phrase in $rounds rounds, and a held lock lost nothing"
