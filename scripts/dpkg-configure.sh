#!/usr/bin/env bash
# Configures a build in the folder given as the first argument the way Debian's packaging tools
# do, with any further arguments passed to CMake: the compile and link flags are dpkg-buildflags'
# CFLAGS, CXXFLAGS, CPPFLAGS and LDFLAGS (CPPFLAGS joined to the compile flags, as debhelper
# does), and the build type is None, so those flags alone choose the optimisation and the debug
# information. DEB_BUILD_MAINT_OPTIONS and DEB_*FLAGS_APPEND change them as they would for
# Debian. The project's own hardening comes on top (see ORLINDE_HARDENING in the README).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:?usage: dpkg-configure.sh BUILD_DIR [CMAKE_ARGUMENT ...]}
shift
# Run from the source folder, whose path dpkg-buildflags maps to "." in the debug information.
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cflags="$(dpkg-buildflags --get CFLAGS) $cppflags"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" "$@" >/dev/null
