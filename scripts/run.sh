#!/usr/bin/env bash
# Installs what is missing, builds the program, the tool and the user guide
# (no tests, benchmarks or fuzz targets: ./scripts/test.sh builds those into
# the same tree), and starts the Kelvora desktop program.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh" kelvora kelvora-cli kelvora_guide
BUILD="${KELVORA_BUILD_DIR:-$ROOT/build}"
exec "$BUILD/src/app/kelvora" "$@"
