#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The test-windows stage: cross-builds the Windows program and its tests, then runs them under
# wine64 in a wine prefix made fresh in the build folder: the core tests and the window tests
# (offscreen platform, no X server needed) and ZEMBA.EXE itself on Xvfb.
#   windows/test.sh BUILD-FOLDER MAKE JOBS
# Where wine or the source packages cannot be had, it says the stage is skipped (and, when
# tests/run_stages.sh runs it, tells that through ZEMBA_STAGE_SKIPPED); it never reports a pass
# then.
set -u
build=${1:?usage: windows/test.sh BUILD-FOLDER MAKE JOBS}
make=${2:-make}
jobs=${3:-2}
here=$(cd "$(dirname "$0")" && pwd)

skip() {
    echo "test-windows: SKIPPED: $*"
    [ -n "${ZEMBA_STAGE_SKIPPED:-}" ] && echo "$*" >"$ZEMBA_STAGE_SKIPPED"
    exit 0
}

command -v wine64 >/dev/null || [ -x /usr/lib/wine/wine64 ] || skip "wine64 is not installed"
bash "$here/build-deps.sh" >/dev/null
case $? in
0) ;;
77) skip "the cross toolchain's libraries cannot be built here (see above)" ;;
*) echo "test-windows: building the cross toolchain's libraries failed"; exit 1 ;;
esac
$make --no-print-directory windows-configure WINDOWS_BUILD="$build" >/dev/null || exit 1
cmake --build "$build" -j "$jobs" --target all windows_package || exit 1

build=$(cd "$build" && pwd)
# Two prefixes, made side by side: one for the offscreen tests, and one whose desktop process
# serves the X server of the end-to-end run alone.
export WINEDEBUG=-all WINEPREFIX=$build/wineprefix ZEMBA_E2E_WINEPREFIX=$build/wineprefix-e2e
rm -rf "$WINEPREFIX" "$ZEMBA_E2E_WINEPREFIX"
"$here/wine-run.sh" cmd /c exit 0 &
made=$!
WINEPREFIX=$ZEMBA_E2E_WINEPREFIX "$here/wine-run.sh" cmd /c exit 0 || { echo "test-windows: wine did not start"; exit 1; }
wait $made || { echo "test-windows: wine did not start"; exit 1; }
(cd "$build" && ctest --output-on-failure -j "$jobs")
status=$?
"$here/wine-run.sh" --kill
WINEPREFIX=$ZEMBA_E2E_WINEPREFIX "$here/wine-run.sh" --kill
exit $status
