#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Kelvora desktop program.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
BUILD="${KELVORA_BUILD_DIR:-$ROOT/build}"
if [[ -x "$BUILD/src/app/kelvora" ]]; then
  exec "$BUILD/src/app/kelvora" "$@"
fi
exec "$BUILD/src/cli/kelvora-cli" --help
