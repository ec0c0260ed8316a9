# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the
# g++-mingw-w64-x86-64-posix package), as CMake's cross-compiling guide
# has it: cmake --toolchain cmake/MinGW.cmake. Where wine is installed, its
# programs run under it (tests included, as the cross-compiling emulator).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(BRIKATO_WINE wine NO_CMAKE_FIND_ROOT_PATH)
if(BRIKATO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BRIKATO_WINE})
endif()
