#!/usr/bin/env bash
# Takes docs/receiving-program.png again: Zemba with the word shalom in its line, and under it
# the small X program without Hebrew support from the tests (tests/receiver/), which has
# pasted the word once after Copy All and once after Copy Rev. Runs on a virtual X server of
# its own, as the end-to-end tests do; needs a Release build with its tests
# (`make release`) and ImageMagick (`import`, `convert`), which the Makefile does not install.
#
#   bash docs/receiving-program.sh [build-folder]      (build-release unless given)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-release}" && pwd)
zemba=$build/zemba
for tool in import convert; do
    command -v "$tool" >/dev/null || { echo "ImageMagick's $tool is not installed" >&2; exit 1; }
done
[ -x "$build/tests/latin1_receiver" ] || { echo "no $build/tests/latin1_receiver" >&2; exit 1; }
. "$root/tests/xvfb_lib.sh"
xvfb_require xclip
xvfb_start
zemba_start

clear_line
type_text 40 "akuo"
expect_copy "Copy All" "ed e5 ec f9" alt+y
"$build/tests/latin1_receiver" --font-dir "$build/fonts" --shot "$work/field" --fields 2 \
    --label "Pasted after Copy All" --label "Pasted after Copy Rev" --stay >"$work/pasted.txt" &
receiving=$!
wait_window 'Latin-1 receiver'
receiver=$window
xdotool windowfocus --sync "$receiver"
keys ctrl+v
wait_file "$work/pasted.txt" '^ed e5 ec f9$'
xdotool windowfocus --sync "$main"
expect_copy "Copy Rev" "f9 ec e5 ed" alt+r
xdotool windowfocus --sync "$receiver"
keys ctrl+v
wait_file "$work/pasted.txt" '^f9 ec e5 ed$'
# The caret and the focus stay where a person would leave them: in Zemba's line.
xdotool windowfocus --sync "$main"
sleep 1
import -window "$main" "$work/zemba.png"
import -window "$receiver" "$work/receiver.png"
convert "$work/zemba.png" "$work/receiver.png" -background '#c0c0c0' -append \
    "$root/docs/receiving-program.png"
kill "$receiving"
zemba_quit
echo "made docs/receiving-program.png"
