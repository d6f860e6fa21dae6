#!/usr/bin/env bash
# Builds the Debian package from the build (CPack) and looks inside it: its name, its
# computed dependencies, and the files it would install.
set -u
build=${1:?usage: package_test.sh build-folder}
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) ||
    { cat "$out/cpack.log"; fail "cpack failed"; }
deb=$(ls "$out"/zemba_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { cat "$out/cpack.log"; fail "no zemba_*.deb was made"; }

[ "$(dpkg-deb -f "$deb" Package)" = zemba ] || fail "the package is not named zemba"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libc6 qt6-qpa-plugins; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# The fonts come in the package: no font package is needed (fontconfig's library is no font).
grep -qiE '(^|[ ,])(fonts-|ttf-|otf-)' <<<"$depends" && fail "Depends names a font package: $depends"

files=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
for path in /usr/bin/zemba /usr/libexec/zemba/zemba-clipboard \
    /usr/share/applications/org.zemba.Zemba.desktop \
    /usr/share/metainfo/org.zemba.Zemba.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/org.zemba.Zemba.svg \
    /usr/share/icons/hicolor/48x48/apps/org.zemba.Zemba.png /usr/share/man/man1/zemba.1.gz \
    /usr/share/fonts/truetype/zemba/WebHebrewMonospace-Regular.ttf \
    /usr/share/fonts/truetype/zemba/WebHebrewSerif-BoldItalic.ttf \
    /usr/share/fonts/truetype/zemba/OFL.txt /usr/share/fonts/truetype/zemba/FONTLOG.txt \
    /usr/share/doc/zemba/copyright; do
    grep -qx "$path" <<<"$files" || fail "the package lacks $path"
done
[ "$(grep -c '\.ttf$' <<<"$files")" = 12 ] || fail "the package does not hold the 12 fonts"
grep -v '/$' <<<"$files" | grep -v '^/usr/' && fail "the package puts files outside /usr"
echo "PASS: $(basename "$deb") holds the program, its desktop files and its fonts"
