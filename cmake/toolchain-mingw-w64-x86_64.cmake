# Cross-building Orlinde for 64-bit Windows on Debian with mingw-w64 (package
# g++-mingw-w64-x86-64-posix), the POSIX-threads variant whose C++ runtime has std::thread:
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64-x86_64.cmake
#
# scripts/build-windows.sh does this, and runs the tests under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORLINDE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORLINDE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORLINDE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORLINDE_MINGW_TRIPLET}-windres)

# Headers and libraries come from the mingw-w64 tree only, never from the build machine's
# /usr/include or /usr/lib; programs (the code generators of the build) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ORLINDE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes, winpthread and libquadmath are linked in: each program runs without a
# DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
