#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ZEMBA.EXE under wine on Xvfb, used as a person would: started from a folder of its own, keys
# typed with xdotool, the clipboard read and written by an X11 program (xclip) and by an 8-bit
# Windows program (cftext_owner), the files looked at on disk.
#   e2e_wine.sh ZEMBA.EXE cftext_owner.exe FONT-FOLDER
# The wine prefix is ZEMBA_E2E_WINEPREFIX (windows/test.sh makes it); made here if missing.
set -u
exe=${1:?usage: e2e_wine.sh ZEMBA.EXE cftext_owner.exe FONT-FOLDER}
owner=${2:?usage: e2e_wine.sh ZEMBA.EXE cftext_owner.exe FONT-FOLDER}
fonts=${3:?usage: e2e_wine.sh ZEMBA.EXE cftext_owner.exe FONT-FOLDER}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/xvfb_lib.sh"
xvfb_require xclip
command -v wine64 >/dev/null || [ -x /usr/lib/wine/wine64 ] || { echo "SKIP: wine64 is not installed"; exit 77; }
[ -n "${ZEMBA_E2E_WINEPREFIX:-}" ] || { echo "SKIP: ZEMBA_E2E_WINEPREFIX names no wine prefix"; exit 77; }
xvfb_start
export WINEPREFIX=$ZEMBA_E2E_WINEPREFIX
wine_run() { "$here/wine-run.sh" "$@"; }
# The wine processes of this prefix end with the test, the X server's clients among them.
trap '"$here/wine-run.sh" --kill; xvfb_cleanup' EXIT

# The program in a folder of its own, with its fonts beside it, as it is handed out; its name
# in another letter case, as a copy or an unpacker may leave it, is the same file on Windows.
mkdir "$work/Zemba"
cp "$exe" "$work/Zemba/Zemba.exe"
cp -r "$fonts" "$work/Zemba/fonts"
# Zemba runs as on a Hebrew Windows, under code page 1255.
printf '#!/bin/sh\ncd "%s" && LC_ALL=he_IL.UTF-8 exec "%s" Zemba.exe\n' "$work/Zemba" "$here/wine-run.sh" >"$work/zemba"
chmod +x "$work/zemba"
zemba=$work/zemba

# Wine takes a program's code page from its locale: English gives 1252, Hebrew 1255. The two
# are made for the test alone (LOCPATH), so the system's locales stay as they are.
command -v localedef >/dev/null && [ -f /usr/share/i18n/locales/he_IL ] ||
    { echo "SKIP: no localedef or no Hebrew locale source (Debian: locales)"; exit 77; }
mkdir "$work/locale"
for name in en_US he_IL; do
    localedef -i $name -f UTF-8 "$work/locale/$name.UTF-8" 2>/dev/null ||
        { echo "SKIP: localedef could not make $name.UTF-8"; exit 77; }
done
export LOCPATH=$work/locale
locale_for() { case $1 in 1255) echo he_IL.UTF-8 ;; *) echo en_US.UTF-8 ;; esac; }

# What the 8-bit program reads from the clipboard under a code page ("1252" or "1255"), in $got.
read_cftext() { # code-page
    got=$(LC_ALL=$(locale_for "$1") wine_run "$owner" --read | tr -d '\r')
    grep -qx "code page $1" <<<"$got" || fail "the reader ran under another code page: $got"
}

# ---------------------------------------------------------------- the first start
# No message (the fonts beside the program are found) and the default font recorded.
"$zemba" >"$work/out.log" 2>&1 &
app=$!
# A fresh prefix's first window takes a while: wine starts its desktop process first.
wait_window 'Web Hebrew Editor for an English Keyboard' 120
main=$window
[ -z "$(window_named Zemba)" ] || fail "a message box came at the first start"
xdotool windowfocus --sync "$main"

# ---------------------------------------------------------------- Copy All to X11
keys alt+o k e # Options, Keyboard, English
clear_line
type_text 40 "SloM"
expect_copy "Copy All, as STRING" "ed e5 ec f9" alt+y
read_cftext 1255
grep -qx "text ed e5 ec f9" <<<"$got" || fail "Copy All: CF_TEXT under code page 1255: $got"
read_cftext 1252
grep -qx "text ed e5 ec f9" <<<"$got" || fail "Copy All: CF_TEXT under code page 1252: $got"
grep -qx "unicode 00ed 00e5 00ec 00f9" <<<"$got" || fail "Copy All: CF_UNICODETEXT: $got"
grep -qx "locale 0409" <<<"$got" || fail "Copy All: the CF_LOCALE of Latin-1 text: $got"

# Copy Unicode: CF_UNICODETEXT in reading order, CF_TEXT the line as shown, marked Hebrew.
copy ctrl+shift+c
[ "$(unicode_hex)" = "$(hex "שלום")" ] || fail "Copy Unicode: UTF8_STRING held '$(unicode_hex)'"
read_cftext 1252
grep -qx "text ed e5 ec f9" <<<"$got" || fail "Copy Unicode: CF_TEXT: $got"
grep -qx "unicode 05e9 05dc 05d5 05dd" <<<"$got" || fail "Copy Unicode: CF_UNICODETEXT: $got"
grep -qx "locale 040d" <<<"$got" || fail "Copy Unicode: the CF_LOCALE of the line as shown: $got"

# ---------------------------------------------------------------- pastes from X11
clear_line
printf '\x51\xe0\xe1\xfa\x20\x5a' | xclip -selection clipboard -t STRING -i
keys ctrl+v
expect_copy "pasted STRING" "51 e0 e1 fa 20 5a" alt+y

clear_line
printf '%s' "שלום 123" | xclip -selection clipboard -t UTF8_STRING -i
keys ctrl+v
expect_copy "pasted Unicode Hebrew (UTF8_STRING)" "31 32 33 20 ed e5 ec f9" alt+y

# Cyrillic has no Web Hebrew form: refused with a message, the line left as it was.
printf '%s' "Привет" | xclip -selection clipboard -t UTF8_STRING -i
keys ctrl+v
wait_window Zemba 20
answer_box "$window"
xdotool windowfocus --sync "$main"
expect_copy "the line after a refused paste" "31 32 33 20 ed e5 ec f9" alt+y

# ---------------------------------------------------------------- an 8-bit Windows program
for page in 1252 1255; do
    clear_line
    put=$(LC_ALL=$(locale_for $page) wine_run "$owner" 51e0fa | tr -d '\r') ||
        fail "the 8-bit program could not take the clipboard"
    [ "$put" = "code page $page" ] || fail "the 8-bit program ran under another code page: $put"
    keys ctrl+v
    expect_copy "pasted CF_TEXT of code page $page" "51 e0 fa" alt+y
done

# ---------------------------------------------------------------- the files beside the program
keys alt+e a # Edit, Add to Favourites: the line as a phrase
zemba_quit
# The last copy outlives the program.
[ "$(clipboard_hex)" = "51 e0 fa" ] || fail "after the program ended the clipboard held '$(clipboard_hex)'"
for name in ZEMBA.INI ZEMBA.FAV; do
    file=$work/Zemba/$name
    [ -f "$file" ] || fail "$name is not beside Zemba.exe: $(ls "$work/Zemba")"
    [ -z "$(grep -v $'\r$' "$file")" ] || fail "$name has a line that does not end in CR LF"
done
grep -q $'^Font=Web Hebrew Monospace\r$' "$work/Zemba/ZEMBA.INI" ||
    fail "the default font was not recorded: $(grep Font= "$work/Zemba/ZEMBA.INI")"
[ "$(od -An -tx1 "$work/Zemba/ZEMBA.FAV" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')" = "51 e0 fa 0d 0a" ] ||
    fail "the phrase was not saved beside the program"
# ---------------------------------------------------------------- a file that cannot be written
# A folder where ZEMBA.INI should be: the first start's save of the options is refused, and
# said, not lost silently.
mkdir -p "$work/Locked/ZEMBA.INI"
cp "$exe" "$work/Locked/ZEMBA.EXE"
cp -r "$fonts" "$work/Locked/fonts"
printf '#!/bin/sh\ncd "%s" && exec "%s" ZEMBA.EXE\n' "$work/Locked" "$here/wine-run.sh" >"$work/zemba"
"$zemba" >"$work/out.log" 2>&1 &
app=$!
wait_window Zemba 60
answer_box "$window"
wait_window 'Web Hebrew Editor for an English Keyboard' 30
main=$window
zemba_quit
[ -d "$work/Locked/ZEMBA.INI" ] || fail "the folder in the options file's place was changed"

echo "PASS: ZEMBA.EXE under wine: copies and pastes exact through X11 and CF_TEXT, files beside it, a save refused said"
