#!/usr/bin/env bash
# Cross-builds the core, orlinde-cli, the core tests and the comparison tools for Linux on another
# architecture, and checks under qemu that they give what this machine's build gives:
#   - installs what is missing (scripts/install-deps.sh --cross ARCH);
#   - builds into build-ARCH/ with cmake/toolchain-linux-cross.cmake, without the window;
#   - runs the core tests under qemu (ctest);
#   - compares, byte for byte, the code page 936 codec, the math functions and random lines in
#     every mode through orlinde-cli with the Linux build in build/ (scripts/compare-builds.sh),
#     which is built first if it is missing, and otherwise only used.
#
# Usage: scripts/build-cross.sh arm64|armhf|i386|s390x
# ORLINDE_CROSS_TESTS chooses the core tests: "all" (the default), or "quick", which leaves out
# those labelled slow (long randomized comparisons that take minutes under emulation).
# ORLINDE_CROSS_LINES sets the number of random lines (default 100000); ORLINDE_CROSS_BUILD_DIR
# and ORLINDE_LINUX_BUILD_DIR choose other folders for the cross build and for the Linux build it
# is compared with (default build-ARCH/ and build/).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

arch=${1:-}
case "$arch" in
  arm64) triplet=aarch64-linux-gnu qemu=qemu-aarch64-static ;;
  armhf) triplet=arm-linux-gnueabihf qemu=qemu-arm-static ;;
  i386) triplet=i686-linux-gnu qemu=qemu-i386-static ;;
  s390x) triplet=s390x-linux-gnu qemu=qemu-s390x-static ;;
  *) echo "usage: $0 arm64|armhf|i386|s390x" >&2; exit 2 ;;
esac
out=$(realpath -m "${ORLINDE_CROSS_BUILD_DIR:-$root/build-$arch}")
linux=$(realpath -m "${ORLINDE_LINUX_BUILD_DIR:-$root/build}")
tests=${ORLINDE_CROSS_TESTS:-all}
case "$tests" in
  all) ctest_filter=() ;;
  quick) ctest_filter=(-LE slow) ;;
  *) echo "build-cross: ORLINDE_CROSS_TESTS is all or quick, not $tests" >&2; exit 2 ;;
esac

step_start=0
step() {
  step_start=$SECONDS
  echo "== $arch: $*" >&2
}
step_done() {
  echo "   ($((SECONDS - step_start)) s)" >&2
}

step "installing what is missing"
./scripts/install-deps.sh --cross "$arch"
step_done

# The target's MPFR and GMP are its multiarch packages, or, where those cannot be installed beside
# this machine's, the same packages unpacked into a folder of their own (scripts/install-deps.sh),
# which qemu then also takes as the target's root.
sysroot=/opt/orlinde-cross/$arch
qemu_run=("$qemu")
if dpkg-query -W -f='${Status}' "libmpfr-dev:$arch" 2>/dev/null | grep -q 'install ok installed'; then
  sysroot=
else
  qemu_run+=(-L "$sysroot")
fi

step "cross-building into $out"
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-linux-cross.cmake" \
  -DORLINDE_CROSS_TRIPLET="$triplet" -DORLINDE_CROSS_SYSROOT="$sysroot" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORLINDE_BUILD_GUI=OFF -DORLINDE_BUILD_BENCH=OFF -DORLINDE_WERROR=ON >/dev/null
# Without the window and the benchmarks, everything the build makes is what the tests and the
# comparisons run: the core, orlinde-cli, the core tests and the comparison tools.
cmake --build "$out" --parallel 2
step_done

step "checking that the programs are built for $arch"
status=0
for program in "$out/orlinde-cli" "$out/orlinde-platform-dump"; do
  if ! file -b "$program" | grep -q "$(case $arch in
    arm64) echo 'ARM aarch64' ;; armhf) echo 'ARM, EABI5' ;; i386) echo 'Intel 80386' ;;
    s390x) echo 'IBM S/390' ;; esac)"; then
    echo "build-cross: $program is not an $arch program: $(file -b "$program")" >&2
    status=1
  fi
done
[ $status -eq 0 ] || exit 1
step_done

step "running the core tests under qemu ($tests)"
# The install and package checks are this machine's (they build and check Debian packages of
# its own architecture), not the cross build's.
(cd "$out" && ctest --output-on-failure --parallel 2 -E '^Install[.]' "${ctest_filter[@]}")
step_done

# The build in build/ is only read: it is this machine's everyday build, which someone may be
# using. It is made when there is none.
step "finding what the comparisons need in $linux (this machine)"
if [ ! -f "$linux/CMakeCache.txt" ]; then
  ./scripts/build.sh "$linux"
fi
for tool in orlinde-cli orlinde-platform-dump orlinde-random-lines; do
  if [ ! -x "$linux/$tool" ]; then
    # A folder that scripts/run.sh configured has no tests, and so none of their tools.
    if grep -qx 'ORLINDE_BUILD_TESTS:BOOL=ON' "$linux/CMakeCache.txt"; then
      echo "build-cross: $linux/$tool is missing; build it there first" \
        "(cmake --build $linux --target $tool)" >&2
    else
      echo "build-cross: $linux/$tool is missing: $linux is configured without the tests;" \
        "build them there first (./scripts/build.sh $linux)" >&2
    fi
    exit 1
  fi
  # A build older than its sources would show their changes as differences.
  case $tool in
    orlinde-cli) sources=(src/text src/eval src/repair src/scientific src/calc src/cli) ;;
    orlinde-platform-dump) sources=(src/text src/eval tests/tools/platform_dump.cpp) ;;
    orlinde-random-lines) sources=(tests/tools/random_lines.cpp) ;;
  esac
  newer=$(find "${sources[@]}" -newer "$linux/$tool" -type f -print -quit)
  if [ -n "$newer" ]; then
    echo "build-cross: warning: $linux/$tool is older than $newer; differences below may be" \
      "changes that it has not been built with (cmake --build $linux --target $tool)" >&2
  fi
done
step_done

# shellcheck source=scripts/compare-builds.sh
. "$root/scripts/compare-builds.sh"
compare_reference=$linux
compare_other=$out
compare_name=$arch
compare_run=("${qemu_run[@]}")
compare_suffix=
compare_work=$out/compare
compare_lines=${ORLINDE_CROSS_LINES:-100000}
step "comparing this machine's build and the $arch build"
compare_builds
step_done
