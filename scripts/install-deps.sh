#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the suite
# need. Safe to run again; works as root or through sudo.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  # libraries the platform layer uses
  zlib1g-dev libpng-dev libfreetype-dev libfontconfig-dev fontconfig
  fonts-liberation fonts-dejavu-core libmspack-dev libcups2-dev
  # the window: Xlib and its shared-memory images, SDL2 where there is no X server
  libx11-dev libxext-dev libsdl2-dev
  # oracles and test tools
  libtiff-dev libpixman-1-dev libtiff-tools netpbm efax mscompress poppler-utils ghostscript
  xvfb xdotool xclip x11-apps desktop-file-utils libxml2-utils libglib2.0-bin pngcheck
  # a private CUPS server for the printing tests: cupsd, its admin tools and
  # the pass-through filter of the test queue
  cups-daemon cups-client cups-core-drivers
  # judges of the installed tree: desktop entry, MIME types, icons, manual pages
  desktop-file-utils xdg-utils shared-mime-info libglib2.0-bin librsvg2-bin groff-base
  # cpack's Debian package: dpkg-shlibdeps (dpkg-dev) and file
  dpkg-dev file
  # the peer of the start-up benchmark
  mgetty-viewfax
)

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: run as root or install sudo" >&2
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
