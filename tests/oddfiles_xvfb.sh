#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Files that are not what they should be are reported and left exactly as they were:
#  (a) named pipes in place of both files: the window still comes up at once, and the pipes
#      stay pipes whatever is saved;
#  (b) a favourites file with a line too long for the list, and an options file that is a
#      link to a device (a pipe where devices cannot be made): after adding and deleting a
#      favourite, saving both and resizing, the favourites file is byte for byte as it was
#      and the link still leads to the same device.
set -u
zemba=${1:?usage: oddfiles_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip
xvfb_start
zdir=$XDG_CONFIG_HOME/zemba

# Every command that saves, each answered if it reports.
save_everything() {
    local what
    for what in "alt+e a" "alt+e d" "alt+f s" "alt+o s"; do
        # shellcheck disable=SC2086 # a key sequence
        keys $what
        answer_boxes 1 >/dev/null
    done
    xdo windowsize "$main" 560 300
    answer_boxes 2 >/dev/null
    kill -0 "$app" 2>/dev/null || fail "the program ended"
}

stop() {
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    app=""
}

# ---------------------------------------------------------------- (a) named pipes
mkdir -p "$zdir"
mkfifo "$zdir/ZEMBA.INI" "$zdir/ZEMBA.FAV"
started=$SECONDS
zemba_start
[ $((SECONDS - started)) -le 8 ] || fail "the window took $((SECONDS - started)) s to appear"
answer_boxes 1 >/dev/null
save_everything
[ -p "$zdir/ZEMBA.INI" ] || fail "(a) the options pipe was replaced"
[ -p "$zdir/ZEMBA.FAV" ] || fail "(a) the favourites pipe was replaced"
stop

# ---------------------------------------------------------------- (b) kept byte for byte
rm -rf "$zdir"
mkdir -p "$zdir"
{
    printf 'a\r\n'
    head -c 5000 /dev/zero | tr '\0' x
    printf '\r\nb\r\n'
} >"$zdir/ZEMBA.FAV"
cp "$zdir/ZEMBA.FAV" "$work/fav.orig"
if [ "$(id -u)" = 0 ] && mknod "$work/device" c 1 3 2>/dev/null; then
    kind=-c
else
    mkfifo "$work/device"
    kind=-p
fi
ln -s "$work/device" "$zdir/ZEMBA.INI"
zemba_start
answer_boxes 1 >/dev/null
save_everything
cmp -s "$zdir/ZEMBA.FAV" "$work/fav.orig" || fail "(b) the favourites file was changed"
[ -L "$zdir/ZEMBA.INI" ] && [ "$(readlink "$zdir/ZEMBA.INI")" = "$work/device" ] ||
    fail "(b) the options link was replaced"
[ "$kind" "$work/device" ] || fail "(b) the device the options link leads to was replaced"
stop
echo "PASS: pipes, a device and a file the list cannot take were all left as they were"
