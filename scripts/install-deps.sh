#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing need on Debian 12; does nothing when all is there.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev qt6-serialport-dev libgl-dev
          libbenchmark-dev fonts-liberation xvfb xauth sigrok-cli unzip clang-format)
# Protocol decoding, and the sigrok session archive.
packages+=(libsigrokdecode-dev libzip-dev pkg-config)
# Qt's own German texts; fontconfig, which the program starts before Qt does.
packages+=(qt6-translations-l10n libfontconfig-dev)
# Real clicks and the X server's view of a window in the tests that run on Xvfb.
packages+=(xdotool x11-utils libxcb1-dev)
# The start-up benchmark sees the program draw its window on the X server.
packages+=(libxcb-damage0-dev)
# The icon's PNGs are made from its SVG when building; the rest checks the installed program.
packages+=(librsvg2-bin desktop-file-utils appstream man-db dpkg-dev lintian)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
