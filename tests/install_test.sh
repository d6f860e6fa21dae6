#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging folder (DESTDIR) and checks what lands there: the file
# list, the desktop entry and the AppStream data (by their validators), and a first start of
# the installed program, which must find its fonts in the installed shared font folder.
set -u
build=${1:?usage: install_test.sh build-folder}
here=$(cd "$(dirname "$0")" && pwd)
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$stage.log" 2>&1 ||
    { cat "$stage.log"; rm -f "$stage.log"; fail "cmake --install failed"; }
rm -f "$stage.log"

expected=$(
    echo usr/bin/zemba
    echo usr/libexec/zemba/zemba-clipboard
    echo usr/share/applications/org.zemba.Zemba.desktop
    echo usr/share/metainfo/org.zemba.Zemba.metainfo.xml
    for size in 16 22 24 32 48 64 128 256; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/org.zemba.Zemba.png"
    done
    echo usr/share/icons/hicolor/scalable/apps/org.zemba.Zemba.svg
    echo usr/share/man/man1/zemba.1.gz
    echo usr/share/doc/zemba/README.md.gz
    echo usr/share/doc/zemba/copyright
    for family in Monospace Sans Serif; do
        for style in Regular Bold Italic BoldItalic; do
            echo "usr/share/fonts/truetype/webhebrew/WebHebrew$family-$style.ttf"
        done
    done
    echo usr/share/fonts/truetype/webhebrew/OFL.txt
    echo usr/share/fonts/truetype/webhebrew/FONTLOG.txt
    echo usr/share/metainfo/org.zemba.WebHebrewFonts.metainfo.xml
    echo usr/share/doc/fonts-webhebrew/copyright
)
actual=$(cd "$stage" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
expected=$(LC_ALL=C sort <<<"$expected")
[ "$actual" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$actual"))"

desktop-file-validate "$stage/usr/share/applications/org.zemba.Zemba.desktop" ||
    fail "the desktop entry does not validate"
for id in org.zemba.Zemba org.zemba.WebHebrewFonts; do
    appstreamcli validate --no-net "$stage/usr/share/metainfo/$id.metainfo.xml" ||
        fail "the AppStream data $id does not validate"
done
grep -qx 'Exec=zemba' "$stage/usr/share/applications/org.zemba.Zemba.desktop" ||
    fail "the desktop entry does not start zemba"
for size in 16 256; do
    file "$stage/usr/share/icons/hicolor/${size}x${size}/apps/org.zemba.Zemba.png" |
        grep -q "PNG image data, $size x $size" || fail "the ${size} px icon is not ${size} px"
done
zcat "$stage/usr/share/man/man1/zemba.1.gz" | grep -q '^\.SH FILES' || fail "the manual page has no FILES"

# The installed program's first start; without Xvfb that part is skipped, and so is the test.
bash "$here/firstrun_xvfb.sh" "$stage/usr/bin/zemba"
case $? in
0) ;;
77) echo "SKIP: every installed file is in place, but the first start was not tried" && exit 77 ;;
*) fail "the installed program's first start" ;;
esac
echo "PASS: the install puts every file in place, and the installed program starts"
