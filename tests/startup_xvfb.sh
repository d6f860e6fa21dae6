#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under a virtual X server with a fresh configuration folder, as a
# person would: the main window must appear with its caption and take typed keys.
set -u
zemba=${1:?usage: startup_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require
xvfb_start
zemba_start
clear_line
type_text 20 "akuo"
expect_copy "the typed word, Copy All" "ed e5 ec f9" alt+y
keys Home BackSpace Delete Return
zemba_quit
echo "PASS: the main window appeared, took typed keys and ended cleanly"
