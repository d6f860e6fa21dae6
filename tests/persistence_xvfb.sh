#!/usr/bin/env bash
# Options and favourite phrases survive a restart, as a person would check them: change them
# through the menus, quit, start again and use them.
set -u
zemba=${1:?usage: persistence_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip
xvfb_start

quit() {
    keys alt+f x
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app" 2>/dev/null && fail "File, Exit did not end the program"
    app=""
}

zemba_start
keys alt+o k e      # Options, Keyboard, English
keys alt+o h        # Options, Hebrew Autocorrect: off
keys alt+c
xdotool type --delay 40 "SloM"
keys alt+e a        # Edit, Add to Favourites
quit

ini="$XDG_CONFIG_HOME/zemba/ZEMBA.INI"
grep -q $'^Keyboard=English\r$' "$ini" || fail "the keyboard was not saved: $(cat "$ini")"
grep -q $'^Autocorrect=0\r$' "$ini" || fail "autocorrect was not saved"
[ "$(od -An -tx1 "$XDG_CONFIG_HOME/zemba/ZEMBA.FAV" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')" = "ed e5 ec f9 0d 0a" ] ||
    fail "the phrase was not saved"

zemba_start
keys alt+c
xdotool type --delay 40 "mS"  # English keyboard: mem, shin; autocorrect off keeps the mem normal
keys alt+y
got=$(clipboard_hex)
[ "$got" = "f9 ee" ] || fail "after a restart the keys gave '$got', not 'f9 ee'"
keys alt+c alt+p alt+y        # Paste Fav, then Copy All
got=$(clipboard_hex)
[ "$got" = "ed e5 ec f9" ] || fail "the phrase pasted after a restart was '$got'"
quit
echo "PASS: options and the favourite phrase came back after a restart"
