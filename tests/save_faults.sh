#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Saves that are cut short must never leave a broken options or favourites file.
#  killed     save_loop saves two known states in turn and is killed (SIGKILL) at 30 random
#             moments; after every kill each file holds exactly one of its two known contents,
#             and the next save leaves the user's files beside them as they are.
#  full-disk  on a small file system filled to the last byte a save reports its error and both
#             files keep their old content. Where no small file system can be mounted (not
#             root, or refused) the test exits 77, which ctest reports as skipped.
# Usage: save_faults.sh killed|full-disk path/to/save_loop
set -u

usage="usage: save_faults.sh killed|full-disk path/to/save_loop"
mode=${1:?$usage}
bin=${2:?$usage}
case $mode in killed | full-disk) ;; *) echo "$usage" >&2 && exit 2 ;; esac
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d "${TMPDIR:-/tmp}/zemba-save-faults.XXXXXX")
pid=""
mnt=""
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    if [ -n "$pid" ]; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    if [ -n "$mnt" ] && mountpoint -q "$mnt"; then umount "$mnt" || umount -l "$mnt"; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Messages other than the start-up notice about a missing font.
unexpected_messages() { grep -v ' not found$' "$1"; }

expect=$work/expect
if ! "$bin" expect "$expect" >"$work/expect.out" 2>&1; then
    echo "FAIL: save_loop could not produce the expected file contents"
    cat "$work/expect.out"
    exit 1
fi

# Files in a folder other than the two the program reads.
other_files() {
    local f
    for f in "$1"/* "$1"/.[!.]*; do
        [ -e "$f" ] || continue
        case "${f##*/}" in ZEMBA.INI | ZEMBA.FAV) ;; *) printf '%s ' "${f##*/}" ;; esac
    done
}

# Which known content a file holds: A, B, or a description of what is wrong.
state_of() { # file name
    local file=$1 name=$2
    if [ ! -e "$file" ]; then
        echo "missing"
    elif cmp -s "$file" "$expect/$name-A"; then
        echo A
    elif cmp -s "$file" "$expect/$name-B"; then
        echo B
    else
        echo "neither known content ($(stat -c %s "$file") bytes)"
    fi
}

# ---------------------------------------------------------------- (a) killed while saving
if [ "$mode" = killed ]; then
    seed=${SAVE_FAULTS_SEED:-$$}
    RANDOM=$seed
    export XDG_CONFIG_HOME=$work/a
    zdir=$XDG_CONFIG_HOME/zemba
    declare -A seen=()
    kills=30

    for ((round = 1; round <= kills; ++round)); do
        "$bin" loop >"$work/loop.out" 2>"$work/loop.err" &
        pid=$!
        if [ "$round" = 1 ]; then
            # From the first save on, both files must always be there.
            for ((i = 0; i < 3000; ++i)); do
                [ -e "$zdir/ZEMBA.INI" ] && [ -e "$zdir/ZEMBA.FAV" ] && break
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.01
            done
        fi
        ms=$((20 + RANDOM % 281))
        sleep "$(printf '0.%03d' "$ms")"
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            fail "save_loop ended by itself (exit $?) in round $round"
            cat "$work/loop.err"
            pid=""
            break
        fi
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null
        pid=""

        ini=$(state_of "$zdir/ZEMBA.INI" options)
        fav=$(state_of "$zdir/ZEMBA.FAV" fav)
        seen["INI $ini"]=$((${seen["INI $ini"]:-0} + 1))
        seen["FAV $fav"]=$((${seen["FAV $fav"]:-0} + 1))
        case "$ini" in A | B) ;; *) fail "round $round, killed after ${ms} ms: ZEMBA.INI $ini" ;; esac
        case "$fav" in A | B) ;; *) fail "round $round, killed after ${ms} ms: ZEMBA.FAV $fav" ;; esac
        if unexpected_messages "$work/loop.out" >/dev/null; then
            fail "round $round: save_loop reported: $(unexpected_messages "$work/loop.out" | head -3)"
        fi
    done
    summary=""
    for k in "${!seen[@]}"; do summary+="$k: ${seen[$k]}; "; done
    echo "(a) $kills kills (seed $seed): ${summary% }"
    # A killed save leaves no named file of its own: the new file has no name until it is
    # whole (only a kill between naming it and moving it into place could leave one). Files of
    # the user's own, named as a save's temporaries would be, stay through the next save.
    echo "(a) files beside the two after the kills: $(other_files "$zdir")"
    echo "the user's own" >"$zdir/ZEMBA.INI.Zz9Zz9"
    echo "the user's own" >"$zdir/ZEMBA.FAV.0aB1cD"
    before=$(other_files "$zdir")
    # A save that writes: one whose bytes are already in the file leaves the file alone.
    once=once
    [ "$(state_of "$zdir/ZEMBA.INI" options)" = A ] && once=once-big
    "$bin" "$once" >"$work/once-a.out" 2>&1 || fail "(a) the save after the kills failed: $(cat "$work/once-a.out")"
    for f in ZEMBA.INI.Zz9Zz9 ZEMBA.FAV.0aB1cD; do
        [ "$(cat "$zdir/$f" 2>/dev/null)" = "the user's own" ] || fail "(a) the save changed or removed $f"
    done
    [ "$(other_files "$zdir")" = "$before" ] ||
        fail "(a) the save made or removed files: before it $before, after it $(other_files "$zdir")"
fi

# ---------------------------------------------------------------- (b) full disk
if [ "$mode" = full-disk ]; then
    skip_b=""
    if [ "$(id -u)" != 0 ]; then
        skip_b="not root"
    else
        mnt=$work/small
        mkdir -p "$mnt"
        if ! err=$(mount -t tmpfs -o size=256k tmpfs "$mnt" 2>&1); then
            skip_b="mount refused: $err"
            mnt=""
        fi
    fi

    if [ -n "$skip_b" ]; then
        echo "SKIP: cannot mount a small file system here ($skip_b)"
        exit 77
    else
        export XDG_CONFIG_HOME=$mnt
        zdir=$mnt/zemba
        "$bin" once >"$work/once.out" 2>/dev/null
        if [ "$(state_of "$zdir/ZEMBA.INI" options)" != A ] ||
            [ "$(state_of "$zdir/ZEMBA.FAV" fav)" != A ]; then
            fail "(b) the first save on the small file system did not write the files"
            cat "$work/once.out"
        else
            # Fill it to the last byte: big blocks, then small ones into a second file.
            dd if=/dev/zero of="$mnt/filler" bs=64k 2>/dev/null
            dd if=/dev/zero of="$mnt/filler2" bs=512 2>/dev/null
            echo "(b) free after filling: $(df --output=avail -B1 "$mnt" | tail -1 | tr -d ' ') bytes"

            "$bin" once-big >"$work/big.out" 2>"$work/big.err"
            rc=$?
            grep -q "QString::arg" "$work/big.err" &&
                fail "(b) a message was built without its argument: $(grep "QString::arg" "$work/big.err" | head -1)"
            [ "$rc" = 0 ] || fail "(b) save_loop once-big ended with exit $rc on the full disk"
            echo "(b) messages on the full disk:"
            sed 's/^/    /' "$work/big.out"
            grep -q "^Unable to write to .*ZEMBA.INI" "$work/big.out" ||
                fail "(b) no 'Unable to write to ...' for the options file"
            grep -q -e "^Stream write error" -e "^Cannot create file .*ZEMBA.FAV" "$work/big.out" ||
                fail "(b) no 'Stream write error' or 'Cannot create file ...' for the favourites"
            ini=$(state_of "$zdir/ZEMBA.INI" options)
            fav=$(state_of "$zdir/ZEMBA.FAV" fav)
            [ "$ini" = A ] || fail "(b) after the failed save ZEMBA.INI is $ini, not its old content"
            [ "$fav" = A ] || fail "(b) after the failed save ZEMBA.FAV is $fav, not its old content"
            others=$(other_files "$zdir")
            [ -z "$others" ] || echo "(b) note: files left by the failed saves: $others"

            # With room again the same saves go through.
            rm -f "$mnt/filler" "$mnt/filler2"
            "$bin" once-big >"$work/big2.out" 2>/dev/null
            if unexpected_messages "$work/big2.out" >/dev/null; then
                fail "(b) with room again the save reported: $(unexpected_messages "$work/big2.out")"
            fi
            if [ "$(state_of "$zdir/ZEMBA.INI" options)" != B ] ||
                [ "$(state_of "$zdir/ZEMBA.FAV" fav)" != B ]; then
                fail "(b) with room again the files were not saved"
            fi
        fi
        umount "$mnt" && mnt=""
    fi
fi

if [ "$failures" -gt 0 ]; then
    echo "FAIL: save faults: $failures problem(s)"
    exit 1
fi
echo "PASS: save faults ($mode)"
exit 0
