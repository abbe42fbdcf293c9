#!/usr/bin/env bash
# Installs, in one apt-get call, the Debian packages that only the tests
# need: the real tools the integration tests drive. Quick when everything
# is there already.
set -euo pipefail

PACKAGES=(
  # the installed program as a desktop sees it, and its Debian package
  desktop-file-utils appstream libfile-mimeinfo-perl xdg-utils shared-mime-info
  dpkg-dev file man-db
  # exported files and trajectories through the standard tools
  jq python3-pandas python3-ase gnumeric
  # the Python module's tests
  python3-pytest python3-numpy python3-pil
  # the example notebook, run headless as Jupyter runs it
  python3-nbclient python3-ipykernel python3-matplotlib
  # the README's video line from run --frames
  ffmpeg
  # a one-node Slurm cluster for the sweep test
  slurmctld slurmd slurm-client munge
  # the compiler of the sanitized build, whose instrumented code it builds
  # faster than GCC
  clang
)

source "$(dirname "$0")/apt-install-missing.sh"
install_missing "for the tests" "${PACKAGES[@]}"
