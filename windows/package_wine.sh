#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows packages under wine, used as a Windows user uses them, each in a wine prefix made
# fresh for it (PREFIX, a folder of the build):
#   package_wine.sh zip PREFIX ZIP VERSION
#       unpacked into a folder of its own: its files, ZEMBA.EXE's version, and README.txt (CR
#       LF, the three copy commands, the two licences); ZEMBA.EXE started there on Xvfb, a line typed and added to
#       the favourites, File, Exit: ZEMBA.INI and ZEMBA.FAV are beside it
#   package_wine.sh setup PREFIX SETUP.EXE FONT-FOLDER NSIS-SCRIPT STAGE-FOLDER VERSION ICON
#                   PUBLISHER
#       an older version installed silently and the user's two files put beside it; this
#       version installed over it (/S): the files, the uninstall key, the Start-menu link and
#       the fonts registered for the user, the user's files the same to the byte; the
#       installed ZEMBA.EXE finds Web Hebrew Monospace (no message); a silent uninstall
#       leaves the user's two files alone, and one with the box "Also remove my settings and
#       favourites" ticked on its page, or with /REMOVESETTINGS, leaves nothing
set -u
mode=${1:?usage: package_wine.sh zip|setup PREFIX ...}
prefix=${2:?usage: package_wine.sh zip|setup PREFIX ...}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/xvfb_lib.sh"
xvfb_require
command -v wine64 >/dev/null || [ -x /usr/lib/wine/wine64 ] || { echo "SKIP: wine64 is not installed"; exit 77; }
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
xvfb_start
export WINEPREFIX=$prefix
wine_run() { "$here/wine-run.sh" "$@"; }
trap '"$here/wine-run.sh" --kill; xvfb_cleanup' EXIT
"$here/wine-run.sh" --kill
rm -rf "$WINEPREFIX"
wine_run cmd /c exit 0 || fail "wine did not start"

file_hex() { od -An -v -tx1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
# A string of a Windows program's version information ("ProductVersion"), as Explorer shows it.
version_string() { # program name
    python3 - "$1" "$2" <<'EOF'
import re, sys
data = open(sys.argv[1], "rb").read()
key = (sys.argv[2] + "\0").encode("utf-16-le")
m = re.search(re.escape(key) + rb"(?:\0\0)?((?:(?!\0\0)..)+)\0\0", data, re.S)
print(m.group(1).decode("utf-16-le") if m else "")
EOF
}
# A Windows path of the prefix as a path here.
unix_path() { wine_run winepath -u "$1" 2>/dev/null | tr -d '\r'; }
windows_variable() { wine_run cmd /c echo "%$1%" | tr -d '\r'; }
# Waits until every program of the prefix has ended (an uninstaller runs on as a copy of
# itself in the temporary folder, so that it can remove its own file).
wine_wait() { "$wineserver" -w; }

# Starts the ZEMBA.EXE of a folder on Xvfb; fails on a message box (a font not found, a file
# that cannot be read) before the main window; types a line and adds it to the favourites,
# then File, Exit.
use_zemba() { # folder
    (cd "$1" && exec "$here/wine-run.sh" ZEMBA.EXE) >"$work/out.log" 2>&1 &
    app=$!
    local end=$((SECONDS + $(wait_limit 120)))
    main=""
    while [ -z "$main" ]; do
        kill -0 "$app" 2>/dev/null || fail "ZEMBA.EXE ended before its main window appeared"
        [ "$SECONDS" -lt "$end" ] || fail "timed out waiting for ZEMBA.EXE's main window"
        [ -z "$(window_named Zemba)" ] || fail "a message box came at the start of $1/ZEMBA.EXE"
        main=$(window_named 'Web Hebrew Editor for an English Keyboard')
        [ -n "$main" ] || sleep 0.1
    done
    # The message of a font not found comes just after the main window.
    expect_no_window Zemba 2 "a message box came at the start of $1/ZEMBA.EXE"
    xdotool windowfocus --sync "$main"
    keys alt+o k e alt+c # Options, Keyboard, English; Clear
    type_text 40 "SloM"
    keys alt+e a # Edit, Add to Favourites
    zemba_quit
    # The program's files beside it, nowhere else in the prefix.
    for name in ZEMBA.INI ZEMBA.FAV; do
        [ -f "$1/$name" ] || fail "$name is not beside ZEMBA.EXE: $(ls "$1")"
    done
    local found
    while IFS= read -r found; do
        [ "$found" -ef "$1/ZEMBA.INI" ] || fail "a ZEMBA.INI elsewhere: $found"
    done < <(find "$WINEPREFIX/drive_c/" -iname 'ZEMBA.INI')
    grep -q $'^Font=Web Hebrew Monospace\r$' "$1/ZEMBA.INI" ||
        fail "the default font was not recorded: $(grep Font= "$1/ZEMBA.INI")"
    [[ " 0a $(file_hex "$1/ZEMBA.FAV") " == *" 0a ed e5 ec f9 0d 0a "* ]] ||
        fail "the typed line is not in ZEMBA.FAV: $(file_hex "$1/ZEMBA.FAV")"
}

# ---------------------------------------------------------------- the portable zip
if [ "$mode" = zip ]; then
    zip=${3:?usage: package_wine.sh zip PREFIX ZIP VERSION} version=${4:?}
    drive_c=$WINEPREFIX/drive_c
    python3 -m zipfile -e "$zip" "$drive_c/Unpacked" || fail "the zip could not be unpacked"
    top=$(ls "$drive_c/Unpacked")
    [ "$top" = Zemba ] || fail "the zip holds '$top', not one folder Zemba"
    dir=$drive_c/Unpacked/Zemba
    for name in ZEMBA.EXE README.txt LICENSE.txt fonts/OFL.txt fonts/FONTLOG.txt \
        fonts/WebHebrewMonospace-Regular.ttf fonts/WebHebrewSans-Bold.ttf fonts/WebHebrewSerif-Italic.ttf; do
        [ -f "$dir/$name" ] || fail "the zip has no Zemba/$name"
    done
    grep -q 'GNU GENERAL PUBLIC LICENSE' "$dir/LICENSE.txt" || fail "LICENSE.txt is not the GPL"
    [ "$(version_string "$dir/ZEMBA.EXE" ProductVersion)" = "$version" ] ||
        fail "ZEMBA.EXE's version information: '$(version_string "$dir/ZEMBA.EXE" ProductVersion)'"
    [[ "$(version_string "$dir/ZEMBA.EXE" Comments)" == *"GPL 3.0 or later"*"Open Font License 1.1" ]] ||
        fail "ZEMBA.EXE's version information names no licences"
    grep -q 'SIL OPEN FONT LICENSE' "$dir/fonts/OFL.txt" || fail "fonts/OFL.txt is not the OFL"
    readme=$dir/README.txt
    [ -z "$(grep -v $'\r$' "$readme")" ] || fail "README.txt has a line that does not end in CR LF"
    [ -z "$(tr -d '\r' <"$readme" | grep $'\r')" ] || fail "README.txt has a CR alone"
    for text in "Copy All" "Copy Rev" "Copy Unicode" "ZEMBA.INI" "ZEMBA.FAV" \
        "General Public License, version 3 or later" "SIL Open Font License 1.1" "not signed"; do
        tr -d '\r' <"$readme" | tr '\n' ' ' | grep -qF "$text" || fail "README.txt does not say '$text'"
    done
    use_zemba "$dir"
    echo "PASS: the zip unpacked: its files, README.txt in CR LF; ZEMBA.EXE ran there, its files beside it"
    exit 0
fi

# ---------------------------------------------------------------- the installer
[ "$mode" = setup ] || fail "no mode '$mode'"
setup=${3:?} fonts=${4:?} nsi=${5:?} stage=${6:?} version=${7:?} icon=${8:?} publisher=${9:?}
command -v makensis >/dev/null || { echo "SKIP: makensis is not installed (Debian: nsis)"; exit 77; }
[ -f "$setup" ] || fail "no installer $setup"
for pair in "ProductVersion=$version" "FileVersion=$version" \
    "LegalCopyright=GNU GPL 3.0 or later; fonts: SIL Open Font License 1.1"; do
    got=$(version_string "$setup" "${pair%%=*}")
    [ "$got" = "${pair#*=}" ] || fail "the installer's ${pair%%=*} is '$got', not '${pair#*=}'"
done
local_app=$(unix_path "$(windows_variable LOCALAPPDATA)")
app_data=$(unix_path "$(windows_variable APPDATA)")
[ -d "$local_app" ] && [ -d "$app_data" ] || fail "the prefix's user folders: '$local_app' '$app_data'"
inst=$local_app/Programs/Zemba
font_dir=$local_app/Microsoft/Windows/Fonts
start_link="$app_data/Microsoft/Windows/Start Menu/Programs/Zemba.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zemba'
fonts_key='HKCU\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
# A value of the registry (its data as reg shows it), or nothing when it is not there.
reg_value() { # key name
    wine_run reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        awk -v n="    $2    " 'index($0, n) == 1 { s = substr($0, length(n) + 1); sub(/^REG_[A-Z_]+    /, "", s); print s }'
}
web_hebrew_values() { wine_run reg query "$fonts_key" 2>/dev/null | tr -d '\r' | grep -c '^    Web Hebrew '; }
install() { # setup.exe
    wine_run "$1" /S || fail "$(basename "$1") /S failed"
    wine_wait
}
uninstall() { # arguments
    [ -f "$inst/uninstall.exe" ] || fail "no uninstall.exe in $inst"
    wine_run "$inst/uninstall.exe" /S "$@" || fail "uninstall.exe /S $* failed"
    wine_wait
}

# An older version first, built from the same files.
makensis -V1 -NOCD -DVERSION=2.0 -DVERSION4=2.0.0.0 -DSTAGE="$stage" -DFONTS_NSH="$stage/fonts.nsh" \
    -DICON="$icon" -DOUTFILE="$work/old-setup.exe" -DPUBLISHER=Zemba \
    "$nsi" >"$work/makensis.log" 2>&1 || { cat "$work/makensis.log"; fail "the older installer could not be made"; }
install "$work/old-setup.exe"
[ "$(reg_value "$uninstall_key" DisplayVersion)" = 2.0 ] || fail "the older version is not installed"
# The user's files, as a person may have edited them (a line of their own, a phrase).
printf '; my own note\r\nJustLen=60\r\n' >"$inst/ZEMBA.INI"
printf '\x51\xe0\xfa\r\n\xf9\xec\xe5\xed\r\n' >"$inst/ZEMBA.FAV"
cp "$inst/ZEMBA.INI" "$inst/ZEMBA.FAV" "$work/"

install "$setup"
for name in ZEMBA.EXE uninstall.exe README.txt LICENSE.txt fonts/OFL.txt fonts/FONTLOG.txt; do
    [ -f "$inst/$name" ] || fail "$name is not installed in $inst"
done
cmp -s "$inst/ZEMBA.INI" "$work/ZEMBA.INI" || fail "the upgrade changed ZEMBA.INI: $(file_hex "$inst/ZEMBA.INI")"
cmp -s "$inst/ZEMBA.FAV" "$work/ZEMBA.FAV" || fail "the upgrade changed ZEMBA.FAV: $(file_hex "$inst/ZEMBA.FAV")"
windows_inst="$(windows_variable LOCALAPPDATA)\\Programs\\Zemba"
for pair in "DisplayName=Zemba" "DisplayVersion=$version" "Publisher=$publisher" \
    "DisplayIcon=$windows_inst\\ZEMBA.EXE,0" "UninstallString=\"$windows_inst\\uninstall.exe\"" \
    "QuietUninstallString=\"$windows_inst\\uninstall.exe\" /S" "NoModify=0x1" "NoRepair=0x1"; do
    got=$(reg_value "$uninstall_key" "${pair%%=*}")
    [ "$got" = "${pair#*=}" ] || fail "the uninstall key's ${pair%%=*} is '$got', not '${pair#*=}'"
done
size=$(reg_value "$uninstall_key" EstimatedSize)
[ $((size)) -gt 10000 ] || fail "the uninstall key's EstimatedSize is '$size' (KB)"
[ -f "$start_link" ] || fail "no Start-menu link: $(ls "$(dirname "$start_link")")"
grep -qa 'Z.E.M.B.A...E.X.E\|ZEMBA.EXE' "$start_link" || fail "the Start-menu link does not lead to ZEMBA.EXE"
# Every font, the same bytes, in the user's font folder and registered under its full name.
count=0
for font in "$fonts"/*.ttf; do
    name=$(basename "$font")
    cmp -s "$font" "$font_dir/$name" || fail "$name is not in the user's font folder"
    cmp -s "$font" "$inst/fonts/$name" || fail "$name is not beside the program"
    count=$((count + 1))
done
[ "$(web_hebrew_values)" = "$count" ] || fail "$(web_hebrew_values) Web Hebrew fonts registered, not $count"
for pair in "Web Hebrew Monospace (TrueType)=WebHebrewMonospace-Regular.ttf" \
    "Web Hebrew Sans Bold Italic (TrueType)=WebHebrewSans-BoldItalic.ttf"; do
    got=$(reg_value "$fonts_key" "${pair%%=*}")
    [ "$(unix_path "$got")" = "$font_dir/${pair#*=}" ] || fail "the font '${pair%%=*}' is registered as '$got'"
done

# The installed program finds its font (wine loads no per-user fonts: the copy beside it).
use_zemba "$inst"
"$here/wine-run.sh" --kill

uninstall
left=$(cd "$inst" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./ZEMBA.FAV ./ZEMBA.INI " ] || fail "the uninstall left '$left', not the user's two files"
[ -z "$(reg_value "$uninstall_key" DisplayName)" ] || fail "the uninstall key is still there"
[ ! -e "$start_link" ] || fail "the Start-menu link is still there"
[ "$(web_hebrew_values)" = 0 ] || fail "Web Hebrew fonts are still registered"
[ -z "$(find "$font_dir" -name 'WebHebrew*')" ] || fail "fonts are still in the user's font folder"

# The uninstaller's page, its one box ticked (it has the keyboard focus) and Return pressed
# (Uninstall, then Close); then the same asked on the command line.
install "$setup"
wine_run "$inst/uninstall.exe" >"$work/out.log" 2>&1 &
app=$!
wait_for 60 "the uninstaller's window" eval \
    'window=$(xdotool search --onlyvisible --name "^Zemba .* Uninstall" | head -n1); [ -n "$window" ]'
xdotool windowfocus --sync "$window"
keys space Return
wait_for 60 "the uninstall with the box ticked to remove the folder" eval "[ ! -e '$inst' ]"
keys Return
wait_gone "$app" "the uninstaller to close"
app=""
wine_wait
[ -z "$(reg_value "$uninstall_key" DisplayName)" ] || fail "the uninstall key is still there"
[ ! -e "$start_link" ] || fail "the Start-menu link is still there"

install "$setup"
cp "$work/ZEMBA.INI" "$work/ZEMBA.FAV" "$inst/"
uninstall /REMOVESETTINGS
[ ! -e "$inst" ] || fail "the uninstall with /REMOVESETTINGS left $(cd "$inst" && find . | tr '\n' ' ')"
[ -z "$(reg_value "$uninstall_key" DisplayName)" ] || fail "the uninstall key is still there"
echo "PASS: installed over an older version (the user's files kept), registered, started; uninstalled keeping the two files, and with them"
