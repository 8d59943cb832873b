#!/usr/bin/env bash
# Configures and builds everything (programs, tests, benchmarks) in several build types with
# warnings as errors, each in its own folder under build-types/: by default Release and a build
# with Debian's flags (scripts/dpkg-configure.sh), which CI runs; with --all also Debug,
# RelWithDebInfo and MinSizeRel; given types (Release, dpkg-buildflags, ...), those alone. CC and
# CXX choose the compiler, for example CC=clang-14 CXX=clang++-14; its name is part of each
# folder's name. On the build with Debian's flags the install test runs too (what
# `cmake --install` puts where); the package test, with hardening-check and lintian, builds its
# packages afresh through dpkg-buildpackage whatever the build folder, and runs once, in the
# ordinary test run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
types=(Release dpkg-buildflags)
if [ "${1:-}" = --all ]; then
  types=(Debug Release RelWithDebInfo MinSizeRel dpkg-buildflags)
elif [ $# -gt 0 ]; then
  types=("$@")
  for type in "${types[@]}"; do
    case "$type" in
      Debug | Release | RelWithDebInfo | MinSizeRel | dpkg-buildflags) ;;
      *) echo "usage: build-types.sh [--all | TYPE...]" >&2; exit 2 ;;
    esac
  done
fi
compiler=$(basename "${CXX:-c++}")

for type in "${types[@]}"; do
  dir=build-types/$compiler-$type
  start=$SECONDS
  if [ "$type" = dpkg-buildflags ]; then
    ./scripts/dpkg-configure.sh "$dir" -DORLINDE_WERROR=ON -DORLINDE_BUILD_BENCH=ON
  else
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DORLINDE_WERROR=ON -DORLINDE_BUILD_BENCH=ON \
      >/dev/null
  fi
  if ! cmake --build "$dir" --parallel "$(nproc)" >"$dir/build.log" 2>&1; then
    grep -E -B 5 -A 15 'error|warning' "$dir/build.log" | head -n 80 >&2 || tail -n 40 "$dir/build.log" >&2
    echo "build-types: $compiler $type does not build; see $dir/build.log" >&2
    exit 1
  fi
  echo "build-types: $compiler $type built in $((SECONDS - start)) s"
done

if [[ " ${types[*]} " == *" dpkg-buildflags "* ]]; then
  start=$SECONDS
  (cd "build-types/$compiler-dpkg-buildflags" &&
    ctest -R '^Install\.IntoATemporaryPrefix$' --output-on-failure)
  echo "build-types: install test on $compiler dpkg-buildflags in $((SECONDS - start)) s"
fi
