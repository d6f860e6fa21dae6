#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader finds, through AT-SPI on a session bus of the test's own: after typing,
# the line reads back as Unicode Hebrew in reading order, the same text Copy Unicode gives
# without its direction marks, with the caret where it stands; every labelled control has a
# name, and nothing hidden is exposed; the keyboard chart is a table of the letters in
# alphabet order with their keys; the two lists read as their choice and tell a new one; the
# changes to the Mini-edit it is told of are the changes made.
set -u
zemba=${1:?usage: accessibility_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip dbus-launch
for f in /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd; do
    [ -x "$f" ] || { echo "SKIP: $f is not installed"; exit 77; }
done
# Debian's own Python, where Debian's binding is installed.
py=/usr/bin/python3
"$py" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
xvfb_start

# A session bus and the accessibility bus on it, as a desktop session starts them.
eval "$(dbus-launch --sh-syntax)"
bus_pid=$DBUS_SESSION_BUS_PID
cleanup_all() {
    [ -n "${registry:-}" ] && kill "$registry" 2>/dev/null
    [ -n "${launcher:-}" ] && kill "$launcher" 2>/dev/null
    kill "$bus_pid" 2>/dev/null
    xvfb_cleanup
}
trap cleanup_all EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
launcher=$!
wait_for 20 "the accessibility bus" eval \
    "dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1"
/usr/libexec/at-spi2-registryd --use-gnome-session=false >"$work/registry.log" 2>&1 &
registry=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0

# Two favourite phrases, the first the Hebrew word for peace.
mkdir -p -m 700 "$XDG_CONFIG_HOME/zemba"
printf '\xed\xe5\xec\xf9\r\nabc\r\n' >"$XDG_CONFIG_HOME/zemba/ZEMBA.FAV"

zemba_start
reader() { "$py" "$(dirname "$0")/atspi_reader.py" "$@"; }
wait_for 30 "the main window through AT-SPI" eval "reader line >/dev/null 2>&1"

# The design text the program starts with, then two letters typed at the left end.
read_line=$(reader line) || fail "could not read the line: $read_line"
[ "$read_line" = "עברית|5|5" ] || fail "the first line read as '$read_line', not 'עברית|5|5'"
keys End
type_text 60 "sl"
wait_for 10 "the typed letters to be read" eval '[ "$(reader line | cut -d"|" -f3)" = 7 ]'
IFS='|' read -r text caret _ < <(reader line)
printf 'zemba-test-marker' | xclip -selection clipboard -t STRING -i
keys ctrl+shift+c
wait_for 10 "Copy Unicode to take the clipboard" eval \
    "[ \"\$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)\" != zemba-test-marker ]"
copied=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING | sed 's/\xe2\x80[\x8e\x8f]//g')
[ "$text" = "$copied" ] || fail "the line read as '$text'; Copy Unicode gave '$copied'"
case "$text" in
  עברית*) ;;
  *) fail "the letters typed at the left end should be read after the first word: '$text'" ;;
esac
[ "$caret" = 7 ] || fail "the caret, at the left end after typing, read at $caret, not 7"

# Names, and nothing hidden.
problems=$(reader controls) || fail "could not walk the controls: $problems"
[ -z "$problems" ] || fail "controls: $problems"
# The chart, as the Hebrew keyboard (the default) gives it: alef first, each letter's key
# under it.
reader chart >"$work/chart.out" 2>&1 || fail "could not read the chart: $(cat "$work/chart.out")"
expect_chart="Letter|$(printf '%s|' א ב ג ד ה ו ז ח ט י ך כ ל ם מ ן נ ס ע ף פ ץ צ ק ר ש ת)"
expect_keys="Key|$(echo 'tcdsvuzjyhlfkonibxg;p.mera,' | sed 's/./&|/g')"
[ "$(sed -n 1p "$work/chart.out")|" = "$expect_chart" ] ||
    fail "the chart's letters read as '$(sed -n 1p "$work/chart.out")'"
[ "$(sed -n 2p "$work/chart.out")|" = "$expect_keys" ] ||
    fail "the chart's keys read as '$(sed -n 2p "$work/chart.out")'"
[ "$(sed -n 3p "$work/chart.out")" = "rows ok" ] || fail "the chart: $(sed -n 3p "$work/chart.out")"

# The Mini-edit: lines fed to it from the line, then letters typed into its second line. The
# screen reader is told of each change by the lines it touched: what it was told, made to the
# text it read before, is what the view reads after.
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab space # Expand
wait_window 'Zemba Mini-edit'
mini=$window
xdotool windowfocus --sync "$main"
clear_line # which gives the focus back to the line, away from Expand
type_text 40 "shalom"
keys Return
type_text 40 "ab 12"
keys Return
wait_for 10 "two lines in the Mini-edit as read" eval \
    '[ "$(reader mini | grep -o "\\\\n" | wc -l)" = 2 ]'
reader mini-changes "$(wait_limit 8)" >"$work/changes.out" 2>&1 &
watcher=$!
wait_file "$work/changes.out" '^ready$'
xdotool windowfocus --sync "$mini"
keys Down # into the second line: the lines before it count in where a change is told
type_text 60 "tov"
wait "$watcher"
grep -q '^ok [1-9]' "$work/changes.out" ||
    fail "the Mini-edit's changes as a screen reader was told of them: $(cat "$work/changes.out")"

# The lists read as their choice, all of it selected; choosing the next with Down tells each
# list's new choice as its text replaced.
lists=$(reader lists) || fail "could not read the lists: $lists"
[ "$lists" = "$(printf 'Favourite Phrases|שלום|שלום\nSize|12|12')" ] ||
    fail "the lists read as: $lists"
reader list-changes "$(wait_limit 6)" >"$work/lists.out" 2>&1 &
watcher=$!
wait_file "$work/lists.out" '^ready$'
xdotool windowfocus --sync "$main" # the focus on the line, where clear_line left it
keys shift+Tab Down # the Favourite Phrases list; a choice gives the focus back to the line
keys Tab Tab Down   # the Size list
wait "$watcher"
for told in 'Favourite Phrases|delete|שלום' 'Favourite Phrases|insert|abc' 'Size|delete|12' \
    'Size|insert|14'; do
    grep -qxF "$told" "$work/lists.out" ||
        fail "not told '$told'; told: $(tr '\n' ' ' <"$work/lists.out")"
done

zemba_quit
echo "PASS: the line read back in reading order with its caret; every labelled control named;" \
    "the chart a table in alphabet order; the lists' choices read and told;" \
    "the Mini-edit's changes told as they are"
