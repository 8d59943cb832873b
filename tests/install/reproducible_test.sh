#!/usr/bin/env bash
# Builds the Debian package of one commit twice with scripts/package.sh, from two clones in
# different folders whose files carry different times, under different umasks, with the same
# SOURCE_DATE_EPOCH, and checks that the two .deb files are the same byte for byte. When they
# differ, it names the members and the files inside that differ.
#
# Usage: reproducible_test.sh [COMMIT]
# The commit is HEAD by default; changes that are not committed take no part. It takes two
# whole builds, so CI runs it (.ci/run) rather than the quick test command.
set -uo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
need git cmp ar dpkg-deb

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

build() {  # build CLONE UMASK
  local start=$SECONDS
  if ! (cd "$1" && umask "$2" && ./scripts/package.sh) >"$1.log" 2>&1; then
    tail -n 40 "$1.log" >&2
    fail "scripts/package.sh failed in $1"
    return 1
  fi
  echo "built $(ls "$1"/out/*.deb) in $((SECONDS - start)) s"
}
build "$first" 0022 && build "$second" 0002 || finish

debs=("$first"/out/*.deb "$second"/out/*.deb)
expect_eq "packages built" 2 "${#debs[@]}"
if cmp "${debs[0]}" "${debs[1]}"; then
  echo "identical: $(basename "${debs[0]}"), $(sha256sum <"${debs[0]}" | cut -d' ' -f1)"
else
  fail "the two builds of $commit give different packages"
  # The archive's headers, its members, the file list, then the files themselves.
  diff <(ar tv "${debs[0]}") <(ar tv "${debs[1]}") >&2
  for i in 0 1; do
    mkdir -p "$work/x/$i" && (cd "$work/x/$i" && ar x "${debs[$i]}") &&
      dpkg-deb -R "${debs[$i]}" "$work/x/$i/tree"
  done
  for member in $(ar t "${debs[0]}"); do
    cmp -s "$work/x/0/$member" "$work/x/1/$member" || echo "member $member differs" >&2
  done
  diff <(dpkg-deb -c "${debs[0]}") <(dpkg-deb -c "${debs[1]}") >&2
  diff -r "$work/x/0/tree" "$work/x/1/tree" >&2
fi
finish
