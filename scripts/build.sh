#!/usr/bin/env bash
# Configures and builds Orlinde in build/ (or the folder given as the first argument), with any
# further arguments passed to CMake: everything, the tests and benchmarks too, with warnings as
# errors.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
# The tests are asked for by name: scripts/run.sh may have configured the same folder without them.
cmake -S . -B "$dir" -DORLINDE_BUILD_TESTS=ON -DORLINDE_BUILD_BENCH=ON -DORLINDE_WERROR=ON "$@" \
  >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
