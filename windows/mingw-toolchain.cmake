# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows with Debian's mingw-w64 (POSIX threads). The libraries
# built for it (Qt, ICU, GoogleTest) lie under ZEMBA_WINDOWS_PREFIX, which
# windows/build-deps.sh fills; programs are linked statically, so they need only Windows' own
# DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZEMBA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZEMBA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEMBA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEMBA_MINGW}-windres)
set(CMAKE_AR ${ZEMBA_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZEMBA_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

# Passed on to the checks CMake compiles, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZEMBA_WINDOWS_PREFIX)
if(NOT ZEMBA_WINDOWS_PREFIX AND DEFINED ENV{ZEMBA_WINDOWS_PREFIX})
  set(ZEMBA_WINDOWS_PREFIX "$ENV{ZEMBA_WINDOWS_PREFIX}")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${ZEMBA_MINGW})
if(ZEMBA_WINDOWS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${ZEMBA_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Without -static a program would need libgcc_s_seh-1.dll, libstdc++-6.dll and
# libwinpthread-1.dll beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
