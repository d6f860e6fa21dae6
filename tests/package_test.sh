#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Looks inside the Debian packages that `make package` made (in the folder given): their names,
# the program's dependencies, the files each would install, their copyright files, the
# binaries' sections, and lintian's verdict, which may hold informational and pedantic tags but
# no error and no warning (packaging/lintian-overrides.in says why the one override the
# packages carry is there).
set -u
debs=${1:?usage: package_test.sh folder-of-packages}
for tool in dpkg-deb lintian objdump /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

program=$(ls "$debs"/zemba_*.deb 2>/dev/null | head -n1)
fonts=$(ls "$debs"/fonts-webhebrew_*_all.deb 2>/dev/null | head -n1)
[ -n "$program" ] && [ -n "$fonts" ] || fail "not both packages are in $debs: $(ls "$debs")"

[ "$(dpkg-deb -f "$program" Package)" = zemba ] || fail "the program's package is not named zemba"
[ "$(dpkg-deb -f "$fonts" Package)" = fonts-webhebrew ] || fail "the fonts' package is misnamed"
version=$(dpkg-deb -f "$program" Version)
[ "$(dpkg-deb -f "$fonts" Version)" = "$version" ] || fail "the two packages differ in version"
# What the binaries link (dpkg-shlibdeps) and the fonts at the same version; the window-system
# plugins Qt loads come with libqt6gui6, so no plugin package is named.
depends=$(dpkg-deb -f "$program" Depends)
for needed in libqt6widgets6 libc6 "fonts-webhebrew (= $version)"; do
    grep -qF "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
grep -q 'qt6-qpa-plugins' <<<"$depends" && fail "Depends names qt6-qpa-plugins: $depends"

for deb in "$program" "$fonts"; do
    mkdir -p "$out/x" && dpkg-deb -x "$deb" "$out/x"
done

files() { dpkg-deb -c "$1" | awk '{print $NF}' | sed 's|^\./|/|'; }
program_files=$(files "$program")
font_files=$(files "$fonts")
for path in /usr/bin/zemba /usr/libexec/zemba/zemba-clipboard \
    /usr/share/applications/org.zemba.Zemba.desktop \
    /usr/share/metainfo/org.zemba.Zemba.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/org.zemba.Zemba.svg \
    /usr/share/icons/hicolor/48x48/apps/org.zemba.Zemba.png /usr/share/man/man1/zemba.1.gz \
    /usr/share/doc/zemba/copyright /usr/share/doc/zemba/changelog.Debian.gz \
    /usr/share/doc/zemba/README.md.gz; do
    grep -qx "$path" <<<"$program_files" || fail "the program's package lacks $path"
done
for path in /usr/share/fonts/truetype/webhebrew/WebHebrewMonospace-Regular.ttf \
    /usr/share/fonts/truetype/webhebrew/WebHebrewSerif-BoldItalic.ttf \
    /usr/share/fonts/truetype/webhebrew/OFL.txt /usr/share/fonts/truetype/webhebrew/FONTLOG.txt \
    /usr/share/metainfo/org.zemba.WebHebrewFonts.metainfo.xml \
    /usr/share/doc/fonts-webhebrew/copyright /usr/share/doc/fonts-webhebrew/changelog.Debian.gz; do
    grep -qx "$path" <<<"$font_files" || fail "the fonts' package lacks $path"
done
[ "$(grep -c '\.ttf$' <<<"$font_files")" = 12 ] || fail "the fonts' package does not hold the 12 fonts"
grep -q '\.ttf$' <<<"$program_files" && fail "the program's package holds fonts"
printf '%s\n%s\n' "$program_files" "$font_files" | grep -v '/$' | grep -v '^/usr/' &&
    fail "a package puts files outside /usr"

# The binaries keep their build id but not the compilers' notes.
for binary in usr/bin/zemba usr/libexec/zemba/zemba-clipboard; do
    sections=$(objdump -h "$out/x/$binary" | awk '{print $2}')
    grep -qx '.comment' <<<"$sections" && fail "$binary keeps a .comment section"
    grep -qx '.note.gnu.build-id' <<<"$sections" || fail "$binary has no build id"
done

# Both copyright files in the machine-readable format, each naming its license for every file.
/usr/bin/python3 - "$out/x/usr/share/doc/zemba/copyright" GPL-3+ \
    "$out/x/usr/share/doc/fonts-webhebrew/copyright" OFL-1.1 <<'PY' || fail "a copyright file is not in the machine-readable format"
import sys
from debian import copyright

args = sys.argv[1:]
for path, license in zip(args[::2], args[1::2]):
    with open(path, encoding="utf-8") as f:
        parsed = copyright.Copyright(f, strict=True)
    found = parsed.find_files_paragraph("some/file")
    assert found is not None and found.license.synopsis == license, (path, found)
    assert any(p.license.synopsis == license and p.license.text for p in parsed.all_license_paragraphs()), path
PY

lintian -EvI -L +pedantic --tag-display-limit 0 --fail-on error,warning "$program" "$fonts" \
    >"$out/lintian.log" 2>&1
case $? in
0) ;;
1) grep -E '^[EW]: ' "$out/lintian.log"; fail "lintian found errors or warnings" ;;
*) cat "$out/lintian.log"; fail "lintian did not run" ;;
esac
echo "PASS: $(basename "$program") holds the program, $(basename "$fonts") the fonts; lintian finds no error or warning"
