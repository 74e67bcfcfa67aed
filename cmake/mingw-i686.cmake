# Cross build for 32-bit Windows with Debian's MinGW-w64 compilers (posix threads): the target
# the host loads the plug-in into. See docs/windows.md.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ARVENA_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
