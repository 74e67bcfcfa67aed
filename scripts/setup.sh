#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the demo need.
# Safe to run again: packages already present are left as they are.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang clang-format libclang-rt-14-dev
  qt6-base-dev qt6-svg-dev libgl-dev
  libboost-dev nlohmann-json3-dev libcli11-dev libutf8proc-dev libsimpleini-dev
  libzip-dev libpugixml-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libgeos-dev
  libdxflib-dev python3-ezdxf
  python3-openpyxl libreoffice-calc-nogui libxlsxwriter-dev
  libreoffice-draw-nogui librecad poppler-utils
  fonts-dejavu-core
  xvfb
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 wine64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
