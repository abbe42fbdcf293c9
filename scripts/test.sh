#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the integration
# tests, which drive real outside tools, included); then builds the
# same suites with AddressSanitizer and UndefinedBehaviorSanitizer (with
# clang where installed) into build-asan/ (or $KELVORA_ASAN_BUILD_DIR) and
# runs them again there.
# KELVORA_SKIP_SANITIZED=1 leaves out the second pass.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/install-test-deps.sh"
"$ROOT/scripts/build.sh"
BUILD="${KELVORA_BUILD_DIR:-$ROOT/build}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"

[[ "${KELVORA_SKIP_SANITIZED:-0}" == 1 ]] && exit 0

# Configured as build.sh configures the first tree (Ninja where installed,
# ccache and mold as the project's CMake finds them, the same extra
# options), with the sanitizers on. The benchmarks say nothing under the
# sanitizers and only cost build time.
# Compiled with clang where it is installed: its instrumented builds take
# about two thirds of GCC's CPU time on our sources, and its UBSan checks
# more (float-to-integer overflow, calls through a mistyped function
# pointer). The first tree, and the program, stay GCC's.
ASAN_BUILD="${KELVORA_ASAN_BUILD_DIR:-$ROOT/build-asan}"
ASAN_COMPILER=()
if CLANGXX="$(command -v clang++)"; then
  ASAN_COMPILER=(-DCMAKE_CXX_COMPILER="$CLANGXX")
  # A tree configured before with another compiler starts over. CMake would
  # drop the cache itself, but with it the options of this very command
  # (the sanitizers among them), and build that tree without them.
  if [[ -f "$ASAN_BUILD/CMakeCache.txt" ]] &&
    [[ "$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$ASAN_BUILD/CMakeCache.txt")" != "$CLANGXX" ]]; then
    rm -rf "$ASAN_BUILD/CMakeCache.txt" "$ASAN_BUILD/CMakeFiles"
  fi
fi
source "$ROOT/scripts/configure.sh"
kelvora_configure "$ASAN_BUILD" "${ASAN_COMPILER[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  ${KELVORA_CMAKE_OPTIONS:-} -DKELVORA_SANITIZE=ON -DKELVORA_BUILD_BENCH=OFF
cmake --build "$ASAN_BUILD" -j"$(nproc)"
# Any report fails its test. Leaks inside third-party libraries (fontconfig,
# D-Bus) are suppressed in tests/lsan.supp; ours never are. No
# strict_string_checks: libxkbcommon legally strndup()s unterminated buffers.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:print_stacktrace=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
# The integration tests drive real outside tools and system state; they ran
# once above and say nothing more under the sanitizers. Tests labelled slow
# (long conservation runs) take minutes there and check arithmetic the
# normal pass has already checked bit for bit.
ctest --test-dir "$ASAN_BUILD" --output-on-failure -j"$(nproc)" -LE "integration|slow"
