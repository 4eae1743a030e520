# Cross build for 32-bit Windows with Debian's MinGW-w64 compilers (g++-mingw-w64-i686-posix):
#   cmake --preset win32
# Tests run the Windows programs under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(CU_MINGW_PREFIX i686-w64-mingw32)
# The posix variant: the standard library's threads and clocks rest on winpthreads.
set(CMAKE_C_COMPILER ${CU_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CU_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${CU_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${CU_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every Windows program of the build runs under Wine in its own prefix (tests/windows/wine-run).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../tests/windows/wine-run)
