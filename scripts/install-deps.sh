#!/usr/bin/env bash
# Installs the Debian 12 packages Orlinde needs to build, test and run, and only those that are
# missing, so a machine that already has them is left alone. Works as root or through sudo.
# With --windows, also what the Windows build needs (scripts/build-windows.sh).
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  duktape-dev libboost-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev
  fonts-noto-cjk qt6-translations-l10n
  clang libclang-rt-14-dev
  xvfb xauth imagemagick xdotool xclip
  weston xwayland qt6-wayland openbox x11-utils qt6-gtk-platformtheme gnome-themes-extra
  bc time
  desktop-file-utils appstream librsvg2-bin dpkg-dev file
  groff-base
  libmpfr-dev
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
case "${1:-}" in
  "") ;;
  --windows) packages+=("${windows_packages[@]}") ;;
  *) echo "usage: $0 [--windows]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}" >&2
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
