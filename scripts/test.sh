#!/usr/bin/env bash
# From a fresh Debian 12 machine: installs what is missing, builds everything, runs every test
# headless; then cross-builds for Windows and runs the Windows tests under Wine
# (scripts/build-windows.sh). ORLINDE_SKIP_WINDOWS=1 leaves the Windows part out, for a quick
# local loop.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh build
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")
if [ "${ORLINDE_SKIP_WINDOWS:-0}" != 1 ]; then
  ./scripts/build-windows.sh
fi
