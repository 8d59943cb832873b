#!/usr/bin/env bash
# Installs the Debian 12 packages Orlinde needs to build, test and run, and only those that are
# missing, so a machine that already has them is left alone. Works as root or through sudo.
# With --run, only what building the window and orlinde-cli and running them need
# (scripts/run.sh); with --windows, also what the Windows build needs (scripts/build-windows.sh);
# with --cross ARCH (arm64, armhf, i386 or s390x), also what the Linux cross build for ARCH needs
# (scripts/build-cross.sh), adding ARCH to dpkg's architectures first.
set -euo pipefail

# The compiler and CMake; the engine's source, Boost's headers and MPFR with GMP, which the core
# is built from; Qt's widgets and SVG with what its CMake files look for (OpenGL's headers, the
# tools that generate code); a font that has the Chinese of the window's labels, and Qt's own
# translations, which the window loads for the boxes' context menus.
run_packages=(
  build-essential cmake pkg-config
  duktape-dev libboost-dev libmpfr-dev libgmp-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev
  fonts-noto-cjk qt6-translations-l10n
)

# Everything else: the tests and benchmarks, the displays and desktops the window is tested on,
# the install, package and sanitizer checks.
packages=(
  "${run_packages[@]}"
  git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth imagemagick xdotool xclip
  weston xwayland qt6-wayland openbox x11-utils qt6-gtk-platformtheme gnome-themes-extra
  bc time
  desktop-file-utils appstream librsvg2-bin dpkg-dev file
  groff-base
  lintian devscripts binutils
  # dpkg-buildpackage with debian/rules (scripts/package.sh); what else debian/control's
  # Build-Depends name is above.
  debhelper
)

# The cross-compiler (its POSIX-threads variant), GoogleTest's sources to build with it, Wine
# (64-bit only, without the recommended extras, which it does not need for these programs), the
# installer and zip makers (and unzip, to check the zip), and a display and fonts for the window
# under Wine.
windows_packages=(
  g++-mingw-w64-x86-64-posix googletest
  wine wine64 libwine
  nsis zip unzip
  xvfb xauth fonts-noto-cjk
)
# The window's icons are rendered from SVG (librsvg2-bin, above) and packed into .ico files with
# icotool; Wine draws the window's caption buttons in its own Marlett font; the window's tests
# drive it with xdotool and read the clipboard with xclip (above).
windows_packages+=(icoutils fonts-wine)
# Scintilla, the window's text boxes, is built from Debian's source of the scite package
# (fetched below with curl, checked against the archive's checksum).
windows_packages+=(curl ca-certificates)
usage() { echo "usage: $0 [--run | --windows | --cross arm64|armhf|i386|s390x]" >&2; exit 2; }

# The cross-compiler and its C and C++ runtimes for the target, qemu to run the target's programs
# (called by name, so nothing depends on binfmt registration), and GoogleTest's sources to build
# with the cross-compiler. The engine's source and Boost's headers are the base list's: they hold
# no architecture of their own. MPFR and GMP of the target's architecture come below.
cross_arch=
case "${1:-}" in
  "") ;;
  --run) packages=("${run_packages[@]}") ;;
  --windows) packages+=("${windows_packages[@]}") ;;
  --cross)
    cross_arch=${2:-}
    case "$cross_arch" in
      arm64 | armhf | i386 | s390x) ;;
      *) usage ;;
    esac
    packages+=("crossbuild-essential-$cross_arch" qemu-user-static googletest)
    ;;
  *) usage ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done

sudo=()
need_root() {
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "install-deps: $1, and neither root nor sudo is available" >&2
    exit 1
  fi
}

# The target's MPFR and GMP (and the C library they run on, with its iconv converters) are
# Debian's multiarch packages of its architecture, libmpfr-dev:ARCH and libgmp-dev:ARCH. Multiarch
# needs one and the same version of libc6 for every architecture, which the archive cannot always
# give (its security updates do not cover every architecture); then those packages are unpacked
# instead into a folder of their own, $cross_sysroot, which qemu takes as the target's root (-L)
# and the cross build as the place of their headers and libraries (scripts/build-cross.sh).
cross_sysroot=/opt/orlinde-cross/$cross_arch
cross_sysroot_packages=(libc6 libmpfr6 libmpfr-dev libgmp10 libgmp-dev)
unpack_sysroot=0
updated=0
if [ -n "$cross_arch" ] && ! { installed "libmpfr-dev:$cross_arch" &&
  installed "libgmp-dev:$cross_arch"; } && [ ! -f "$cross_sysroot/.complete" ]; then
  need_root "MPFR and GMP for $cross_arch are missing"
  # dpkg must know of the architecture before apt can find its packages.
  if [ "$cross_arch" != "$(dpkg --print-architecture)" ] &&
    ! dpkg --print-foreign-architectures | grep -qx "$cross_arch"; then
    echo "install-deps: adding the architecture $cross_arch" >&2
    "${sudo[@]}" dpkg --add-architecture "$cross_arch"
  fi
  "${sudo[@]}" apt-get update -q
  updated=1
  host_libc=$(dpkg-query -W -f='${Version}' libc6)
  target_libc=$(apt-cache policy "libc6:$cross_arch" | sed -n 's/^ *Candidate: //p')
  if [ "$target_libc" = "$host_libc" ]; then
    missing+=("libmpfr-dev:$cross_arch" "libgmp-dev:$cross_arch")
  else
    echo "install-deps: libc6:$cross_arch is at $target_libc, this machine's libc6 at" \
      "$host_libc: MPFR and GMP for $cross_arch go into $cross_sysroot" >&2
    unpack_sysroot=1
  fi
fi

if [ ${#missing[@]} -gt 0 ]; then
  need_root "these packages are missing: ${missing[*]}"
  echo "install-deps: installing ${missing[*]}" >&2
  [ $updated -eq 1 ] || "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
fi

if [ $unpack_sysroot -eq 1 ]; then
  downloads=$(mktemp -d)
  (cd "$downloads" && apt-get download -q "${cross_sysroot_packages[@]/%/:$cross_arch}")
  "${sudo[@]}" rm -rf "$cross_sysroot.new"
  "${sudo[@]}" mkdir -p "$cross_sysroot.new"
  for deb in "$downloads"/*.deb; do
    "${sudo[@]}" dpkg-deb -x "$deb" "$cross_sysroot.new"
  done
  rm -rf "$downloads"
  "${sudo[@]}" touch "$cross_sysroot.new/.complete"
  "${sudo[@]}" rm -rf "$cross_sysroot"
  "${sudo[@]}" mv "$cross_sysroot.new" "$cross_sysroot"
fi

# Scintilla's source: the scite source package's upstream tarball, of which the scintilla folder
# is unpacked into $scintilla_source for the Windows build (cmake/scintilla.cmake).
scintilla_version=5.3.3
scintilla_source=/opt/orlinde-scintilla-$scintilla_version
scintilla_sha256=79275a4a7e01bf429ff05e0fd699b79dc016d705335b393905b4f2cc43799a64
if [ "${1:-}" = --windows ] && [ ! -f "$scintilla_source/.complete" ]; then
  need_root "Scintilla's source is missing"
  tarball=$(mktemp -d)/scite_$scintilla_version.orig.tar.gz
  echo "install-deps: fetching Scintilla $scintilla_version (Debian's scite source)" >&2
  curl -fsS --retry 3 -o "$tarball" \
    "http://deb.debian.org/debian/pool/main/s/scite/scite_$scintilla_version.orig.tar.gz"
  if ! echo "$scintilla_sha256  $tarball" | sha256sum -c --quiet; then
    echo "install-deps: $tarball does not have the archive's checksum" >&2
    exit 1
  fi
  "${sudo[@]}" rm -rf "$scintilla_source.new"
  "${sudo[@]}" mkdir -p "$scintilla_source.new"
  "${sudo[@]}" tar -xzf "$tarball" -C "$scintilla_source.new" --strip-components=1 scintilla
  rm -rf "$(dirname "$tarball")"
  "${sudo[@]}" touch "$scintilla_source.new/.complete"
  "${sudo[@]}" rm -rf "$scintilla_source"
  "${sudo[@]}" mv "$scintilla_source.new" "$scintilla_source"
fi
