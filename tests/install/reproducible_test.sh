#!/usr/bin/env bash
# Builds the Debian packages of one commit twice with scripts/package.sh (dpkg-buildpackage), from
# two clones in different folders whose files carry different times, under different umasks, and
# checks that each .deb file (orlinde, orlinde-cli and their debugging symbols) and the source
# package are the same byte for byte in both. When a .deb differs, it names the members and the
# files inside that differ.
#
# Usage: reproducible_test.sh [COMMIT]
# The commit is HEAD by default; changes that are not committed take no part. It takes two
# whole builds, so CI runs it (.ci/run) rather than the quick test command. The builds leave the
# build-time tests out (DEB_BUILD_OPTIONS=nocheck), which other steps run, unless
# DEB_BUILD_OPTIONS says otherwise.
set -uo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
need git cmp ar dpkg-deb dpkg-parsechangelog

root=$(git -C "$here" rev-parse --show-toplevel)
commit=$(git -C "$root" rev-parse --verify "${1:-HEAD}^{commit}") || exit 1

work=$(mktemp -d "${TMPDIR:-/tmp}/orlinde-reproducible-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Different depths and names, so that no path of the build can hide in the package.
first=$work/a/orlinde
second=$work/somewhere/else/orlinde-$commit
for dir in "$first" "$second"; do
  git clone -q --no-checkout "$root" "$dir" && git -C "$dir" checkout -q --detach "$commit" ||
    { fail "cannot check out $commit into $dir"; finish; }
done
# The second checkout looks as if it had been made on another day.
find "$second" -path "$second/.git" -prune -o -exec touch -h -d '2001-02-03 04:05:06' {} +

export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-nocheck}
build() {  # build CLONE UMASK
  local start=$SECONDS
  if ! (cd "$1" && umask "$2" && ./scripts/package.sh) >"$1.log" 2>&1; then
    tail -n 40 "$1.log" >&2
    fail "scripts/package.sh failed in $1"
    return 1
  fi
  echo "built $(cd "$1/out" && echo *.deb) in $((SECONDS - start)) s"
}
build "$first" 0022 && build "$second" 0002 || finish

# The .buildinfo and the .changes name the folders and the times of each build; what a user gets
# are the packages and the source.
version=$(dpkg-parsechangelog -l "$first/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
built=()
for package in orlinde orlinde-cli orlinde-dbgsym orlinde-cli-dbgsym; do
  built+=("${package}_${version}_$arch.deb")
done
built+=("orlinde_$version.dsc" "orlinde_$version.tar.xz")
for file in "${built[@]}"; do
  one=$first/out/$file two=$second/out/$file
  if [ ! -f "$one" ] || [ ! -f "$two" ]; then
    fail "$file is missing from a build"
    continue
  fi
  if cmp -s "$one" "$two"; then
    echo "identical: $file, $(sha256sum <"$one" | cut -d' ' -f1)"
    continue
  fi
  fail "the two builds of $commit give different $file"
  [[ $file == *.deb ]] || continue
  # The archive's headers, its members, the file list, then the files themselves.
  rm -rf "$work/x" && mkdir -p "$work/x/0" "$work/x/1"
  diff <(ar tv "$one") <(ar tv "$two") >&2
  (cd "$work/x/0" && ar x "$one") && (cd "$work/x/1" && ar x "$two")
  for member in $(ar t "$one"); do
    cmp -s "$work/x/0/$member" "$work/x/1/$member" || echo "member $member differs" >&2
  done
  dpkg-deb -R "$one" "$work/x/0/tree" && dpkg-deb -R "$two" "$work/x/1/tree"
  diff <(dpkg-deb -c "$one") <(dpkg-deb -c "$two") >&2
  diff -r "$work/x/0/tree" "$work/x/1/tree" >&2
done
finish
