#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Options and favourite phrases survive a restart, as a person would check them: change them
# through the menus, quit, start again and use them.
set -u
zemba=${1:?usage: persistence_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip
xvfb_start

zemba_start
keys alt+o k e      # Options, Keyboard, English
keys alt+o h        # Options, Hebrew Autocorrect: off
clear_line
type_text 40 "SloM"
keys alt+e a        # Edit, Add to Favourites
zemba_quit

ini="$XDG_CONFIG_HOME/zemba/ZEMBA.INI"
grep -q $'^Keyboard=English\r$' "$ini" || fail "the keyboard was not saved: $(cat "$ini")"
grep -q $'^Autocorrect=0\r$' "$ini" || fail "autocorrect was not saved"
[ "$(od -An -tx1 "$XDG_CONFIG_HOME/zemba/ZEMBA.FAV" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')" = "ed e5 ec f9 0d 0a" ] ||
    fail "the phrase was not saved"

zemba_start
clear_line
type_text 40 "mS"  # English keyboard: mem, shin; autocorrect off keeps the mem normal
expect_copy "the keys after a restart" "f9 ee" alt+y
expect_pasted_phrase "the phrase pasted after a restart" "ed e5 ec f9" alt+c alt+p # Paste Fav
zemba_quit
echo "PASS: options and the favourite phrase came back after a restart"
