#!/usr/bin/env bash
# Configures and builds Kelvora into build/ (or $KELVORA_BUILD_DIR).
# Usage: build.sh [TARGET...]   (no target: everything, tests included)
# Extra configure options go in $KELVORA_CMAKE_OPTIONS.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${KELVORA_BUILD_DIR:-$ROOT/build}"
source "$ROOT/scripts/configure.sh"
kelvora_configure "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KELVORA_CMAKE_OPTIONS:-}
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$BUILD" -j"$(nproc)" "${targets[@]}"
