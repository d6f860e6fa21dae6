#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libraries a Windows build of Zemba links, from Debian's own source packages, with
# Debian's mingw-w64 cross compiler: ICU's common library and stub data (for the reading
# order), Qt's base module (static, as small as serves a Widgets program, Qt Test kept) and
# GoogleTest. They go to a cache outside the source tree, in a folder named by a hash of the
# versions, this script and the toolchain file, so only the first build on a machine pays.
#
#   windows/build-deps.sh            builds what is missing, prints the prefix on its last line
#   windows/build-deps.sh --prefix   prints the prefix only, building nothing
#
# Exit status 77: the tools or the source packages cannot be had here (a caller reports the
# Windows build skipped).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache_root=${ZEMBA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zemba-windows}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
((jobs > 8)) && jobs=8

QT_VERSION=6.4.2+dfsg-10
ICU_VERSION=72.1-3+deb12u1
MINGW=x86_64-w64-mingw32

skip() {
    echo "windows/build-deps.sh: $*" >&2
    exit 77
}

command -v $MINGW-g++-posix >/dev/null || skip "no $MINGW-g++-posix (g++-mingw-w64-x86-64-posix)"
[ -d /usr/src/googletest/googletest ] || skip "no /usr/src/googletest (googletest)"
gtest_version=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null) || skip "googletest is not installed"
compiler_version=$($MINGW-g++-posix -dumpfullversion 2>/dev/null || $MINGW-g++-posix -dumpversion)
host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null) || skip "no qt6-base-dev-tools"

key=$( {
    echo "qt $QT_VERSION icu $ICU_VERSION gtest $gtest_version gcc $compiler_version host-qt $host_qt"
    cat "$0" "$here/mingw-toolchain.cmake"
} | sha256sum | cut -c1-16)
prefix=$cache_root/$key

if [ "${1:-}" = --prefix ]; then
    echo "$prefix"
    exit 0
fi
# One build at a time: a second caller waits for the first and then finds the libraries.
mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$cache_root/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$prefix"
cd "$work"

# The source packages, through a source list and package lists of this script's own: the
# system's apt setup is left as it is. apt checks the files against the signed index, and
# dpkg-source checks them again against the package's description before it unpacks them.
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >apt/sources.list
apt_opts=(-o Dir::Etc::sourcelist="$work/apt/sources.list" -o Dir::Etc::sourceparts=-
    -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache::archives="$work/apt")
apt-get "${apt_opts[@]}" -qq update || skip "the Debian source index cannot be had"
(cd "$work" && apt-get "${apt_opts[@]}" -qq source --download-only \
    "qt6-base=$QT_VERSION" "icu=$ICU_VERSION") || skip "the source packages cannot be had"
dpkg-source -x "qt6-base_$QT_VERSION.dsc" qtbase >/dev/null
dpkg-source -x "icu_$ICU_VERSION.dsc" icu >/dev/null

toolchain=$here/mingw-toolchain.cmake

# ---------------------------------------------------------------- ICU: common and stub data
# Cross-building ICU wants a host build tree; only its two make fragments are read when no
# data is built, so a tree of those two stands in for it.
mkdir -p icu-host/config
cat >icu-host/config/icucross.mk <<MK
CROSS_ICU_VERSION=72.1
TOOLEXEEXT=
TOOLBINDIR=/usr/bin
TOOLLIBDIR=/usr/lib
INVOKE=
MK
cat >icu-host/config/icucross.inc <<'INC'
INC
mkdir -p icu-build
(cd icu-build &&
    CFLAGS="-O2" CXXFLAGS="-O2" CC=$MINGW-gcc-posix CXX=$MINGW-g++-posix \
        ../icu/source/configure --host=$MINGW --build=x86_64-linux-gnu \
        --with-cross-build="$work/icu-host" --prefix="$prefix" \
        --enable-static --disable-shared --disable-tools --disable-extras --disable-tests \
        --disable-samples --disable-icuio --disable-layoutex \
        --with-data-packaging=static >configure.log 2>&1 ||
    { tail -15 configure.log; exit 1; })
mkdir -p icu-build/lib icu-build/bin
make -C icu-build/common -j "$jobs" >icu-common.log 2>&1 || { tail -15 icu-common.log; exit 1; }
make -C icu-build/stubdata -j "$jobs" >icu-stubdata.log 2>&1 || { tail -15 icu-stubdata.log; exit 1; }
make -C icu-build/common install >>icu-common.log 2>&1
make -C icu-build/stubdata install >>icu-stubdata.log 2>&1

# ---------------------------------------------------------------- Qt base
# Debian's source lacks the wintab folder, hence no tablet events; without Direct2D the
# DirectWrite 3 font database must go too, or no program links.
mkdir -p qt-build
(cd qt-build &&
    ../qtbase/configure -prefix "$prefix" -release -static -static-runtime \
        -platform linux-g++ -xplatform win32-g++ -qt-host-path /usr \
        -opensource -confirm-license -nomake examples -nomake tests \
        -no-opengl -no-dbus -no-icu -no-feature-network -no-feature-sql \
        -no-feature-printsupport -no-feature-concurrent -no-feature-tabletevent \
        -no-feature-direct2d -no-feature-directwrite3 \
        -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-freetype -no-libjpeg \
        -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        >configure.log 2>&1 || { tail -25 configure.log; exit 1; })
cmake --build qt-build --parallel "$jobs" >qt-build.log 2>&1 || { tail -25 qt-build.log; exit 1; }
cmake --install qt-build >qt-install.log 2>&1 || { tail -20 qt-install.log; exit 1; }

# ---------------------------------------------------------------- GoogleTest
cmake -S /usr/src/googletest -B gtest-build -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF \
    >gtest.log 2>&1 || { tail -20 gtest.log; exit 1; }
cmake --build gtest-build --parallel "$jobs" >>gtest.log 2>&1 || { tail -20 gtest.log; exit 1; }
cmake --install gtest-build >>gtest.log 2>&1

touch "$prefix/.complete"
cd /
# What a build cut short left behind goes, as does this build's own work.
for stale in "$cache_root"/*/; do
    [ -f "$stale/.complete" ] || rm -rf "$stale"
done
echo "$prefix"
