#!/usr/bin/env bash
# Installs, in one apt-get call, the Debian packages that only the tests
# need: the real tools the integration tests drive. Quick when everything
# is there already.
set -euo pipefail

PACKAGES=(
  # the installed program as a desktop sees it, and its Debian package
  desktop-file-utils appstream libfile-mimeinfo-perl xdg-utils shared-mime-info
  dpkg-dev file man-db
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing for the tests: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
