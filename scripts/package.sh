#!/usr/bin/env bash
# Builds the Debian source package and the binary packages orlinde (the window) and orlinde-cli
# (the command-line tool) the way Debian builds them, with dpkg-buildpackage and debian/rules, and
# leaves them in out/ (or the folder given as the first argument): the .deb files, their
# debugging symbols (.ddeb), the .dsc and the source tarball, the .buildinfo and the .changes.
# Further arguments go to dpkg-buildpackage (-b: the binary packages alone).
#
# The build runs in a copy of the checkout's files (those git tracks, as they are in the working
# tree, and new ones it does not ignore), in a folder of its own under the output folder, so that
# no build folder of the checkout ends up in the source package and nothing of the build is left
# in the checkout. DEB_BUILD_OPTIONS passes through: nocheck leaves the build-time tests out,
# parallel=N sets the jobs (all the processors by default). The packages are reproducible: every
# date in them is SOURCE_DATE_EPOCH, which dpkg-buildpackage takes from debian/changelog, so two
# builds of one commit give the same bytes wherever they are made.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-out}
shift || true
./scripts/install-deps.sh

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "package.sh: $PWD is not a git checkout; in an unpacked source package run" \
    "dpkg-buildpackage -us -uc there" >&2
  exit 1
fi
source=$(dpkg-parsechangelog -S Source)
version=$(dpkg-parsechangelog -S Version)
mkdir -p "$out"
out=$(cd "$out" && pwd)

# A fresh copy each time; what an earlier build left in the output folder is replaced.
stage=$out/.build
rm -rf "$stage"
rm -f "$out/${source}"_* "$out/${source}"-*_*
mkdir -p "$stage/$source-$version"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do
    # A tracked file deleted in the working tree is not part of it.
    if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
  done |
  tar -c --null -T - -f - | tar -x -C "$stage/$source-$version" -f -
# dpkg-source keeps the modes of the files it packs and only brings later dates down to
# SOURCE_DATE_EPOCH, so the copy gets the modes dpkg gives the packages' files and that one date:
# a checkout made under another umask or on another day would otherwise give another source.
epoch=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -S Timestamp)}
chmod -R u+rw,go=rX,a-s "$stage/$source-$version"
find "$stage/$source-$version" -exec touch --no-dereference --date="@$epoch" {} +

if [[ " ${DEB_BUILD_OPTIONS:-} " != *" parallel="* ]]; then
  DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)"
fi
export DEB_BUILD_OPTIONS
(cd "$stage/$source-$version" && dpkg-buildpackage -us -uc "$@")

# dpkg-buildpackage writes beside the tree it builds: everything it wrote goes to the output folder.
find "$stage" -maxdepth 1 -type f -exec mv -t "$out" {} +
rm -rf "$stage"
for file in "$out/${source}"_* "$out/${source}"-*_*; do
  if [ -e "$file" ]; then echo "${file#"$PWD/"}"; fi
done
