#!/usr/bin/env bash
# From a fresh Debian 12 machine: installs what is missing for the two programs alone, builds the
# window and orlinde-cli in build/ and starts the window. The tests and their packages are
# scripts/test.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --run
# A new build folder is configured for the programs only, without tests, benchmarks or warnings
# as errors, so that a compiler's new warning never keeps the window from starting. A folder that
# is already configured (by scripts/test.sh, say) keeps its configuration, so that switching
# between the two scripts does not rebuild everything each time; only the programs are built.
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DORLINDE_BUILD_TESTS=OFF -DORLINDE_BUILD_BENCH=OFF -DORLINDE_WERROR=OFF \
    >/dev/null
fi
targets=(orlinde-cli)
if grep -qx 'ORLINDE_BUILD_GUI:BOOL=ON' build/CMakeCache.txt; then
  targets+=(orlinde)
fi
cmake --build build --parallel "$(nproc)" --target "${targets[@]}"
if [ -x build/orlinde ]; then
  exec build/orlinde "$@"
fi
exec build/orlinde-cli "2(3+.5)" "1/3" "1+1" "1/0"
