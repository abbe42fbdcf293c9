#!/usr/bin/env bash
# Installs the Debian 12 packages Kelvora needs to build, test and run.
# Quick when everything is there already.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config ninja-build mold ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libmpfr-dev
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgl-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth x11-utils imagemagick xdotool
  clang libclang-rt-dev
  zlib1g-dev libpng-dev
  help2man librsvg2-bin
  libtomlplusplus-dev
  python3-dev python3-numpy pybind11-dev
  # the user guide's plot, drawn by the example notebook's code
  python3-matplotlib
)

source "$(dirname "$0")/apt-install-missing.sh"
install_missing "what Kelvora needs" "${PACKAGES[@]}"
