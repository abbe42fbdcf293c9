#!/usr/bin/env bash
# Installs, in one apt-get call, the Debian packages that only the tests
# need: the real tools the integration tests drive. Quick when everything
# is there already.
set -euo pipefail

PACKAGES=(
  # the installed program as a desktop sees it, and its Debian package
  desktop-file-utils appstream libfile-mimeinfo-perl xdg-utils shared-mime-info
  dpkg-dev file man-db
  # a one-node Slurm cluster for the sweep test, and pandas to read its table
  slurmctld slurmd slurm-client munge python3-pandas
)

source "$(dirname "$0")/apt-install-missing.sh"
install_missing "for the tests" "${PACKAGES[@]}"
