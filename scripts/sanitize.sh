#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
# there, the widget tests headless. Any finding fails the run. The compiler is clang, whose
# undefined-behaviour checks reach further than GCC's (the engine's sources get them too);
# SANITIZE_CC and SANITIZE_CXX choose another, for example SANITIZE_CC=gcc SANITIZE_CXX=g++.
# The build folder is build-asan-<compiler>.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cc=${SANITIZE_CC:-clang-14}
cxx=${SANITIZE_CXX:-clang++-14}
dir=build-asan-$(basename "$cxx")
CC=$cc CXX=$cxx cmake -S . -B "$dir" -DORLINDE_SANITIZE=ON -DORLINDE_WERROR=ON >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
# Leaks count as findings, the widget tests' included: Qt and fontconfig on the offscreen
# platform leave none that needs a suppression. Any report stops its test with an error.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$dir"
# The package test builds the packages afresh with the distribution's flags, not this build's:
# it has run in the ordinary test run, and would only take minutes here.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" \
  -E '^Install\.DebianPackages$'

