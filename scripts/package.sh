#!/usr/bin/env bash
# Builds the Debian package as a distribution would and leaves it in out/: Debian's compiler
# flags (scripts/dpkg-configure.sh), the project's hardening, warnings as errors, in build-deb/
# (or the folder given as the first argument). The package is reproducible: every file in it is
# dated SOURCE_DATE_EPOCH, which defaults to the date of the newest debian/changelog entry, so
# two builds of one commit give the same bytes wherever they are made.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-deb}
# CPack writes the modes of the package's own members as the umask leaves them; like
# dpkg-buildpackage, the build sets one, so the package does not depend on the caller's.
umask 0022
./scripts/install-deps.sh
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l debian/changelog -S Timestamp)}
export SOURCE_DATE_EPOCH
./scripts/dpkg-configure.sh "$dir" -DORLINDE_WERROR=ON -DORLINDE_BUILD_TESTS=OFF
cmake --build "$dir" --parallel "$(nproc)"
rm -rf "$dir/cpack"
if ! cpack -G DEB --config "$dir/CPackConfig.cmake" -B "$dir/cpack" >"$dir/cpack.log" 2>&1; then
  cat "$dir/cpack.log" >&2
  exit 1
fi
mkdir -p out
for deb in "$dir"/cpack/*.deb; do
  cp "$deb" out/
  echo "out/$(basename "$deb")"
done
