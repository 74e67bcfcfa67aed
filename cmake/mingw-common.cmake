# What both MinGW-w64 toolchains share. The posix-thread variants of the compilers are used: the
# win32-thread ones lack std::thread and std::mutex in Debian's builds.
set(CMAKE_C_COMPILER ${ARVENA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ARVENA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ARVENA_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ARVENA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The compiler's own runtime goes into each binary, so that a test runs under wine and the
# library loads into the host without MinGW's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
