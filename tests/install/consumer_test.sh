#!/usr/bin/env bash
# Installs the core's development component into a temporary prefix and
# builds a small program against it, once with find_package(Kelvora) and
# once through pkg-config; both must step a configuration exactly as
# kelvora-cli run does. Also: what the component holds, no private header
# among it, and every public header compiling on its own.
# Usage: consumer_test.sh SOURCE_DIR BUILD_DIR KELVORA_CLI CXX VERSION
set -euo pipefail
SRC="$1"
BUILD="$2"
CLI="$3"
CXX="$4"
VERSION="$5"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

step "the development component installs into a prefix"
PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" --component development >/dev/null
LIBDIR=$(cd "$PREFIX" && dirname "$(find . -name libkelvora_core.a | sed 's|^\./||')")
[[ -n $LIBDIR && -f "$PREFIX/$LIBDIR/libkelvora_core.a" ]] || fail "no libkelvora_core.a in the prefix"
for f in include/kelvora/model.h include/kelvora/ln_exp.h include/kelvora/version.h \
         "$LIBDIR/cmake/Kelvora/KelvoraConfig.cmake" "$LIBDIR/cmake/Kelvora/KelvoraConfigVersion.cmake" \
         "$LIBDIR/cmake/Kelvora/KelvoraTargets.cmake" "$LIBDIR/cmake/Kelvora/FindMPFR.cmake" \
         "$LIBDIR/pkgconfig/kelvora.pc"; do
  [[ -s "$PREFIX/$f" ]] || fail "missing from the development component: $f"
done
grep -q "Version\[\] = \"$VERSION\"" "$PREFIX/include/kelvora/version.h" || fail "version.h is not $VERSION"
[[ ! -e "$PREFIX/bin" ]] || fail "the development component installs programs: $(ls "$PREFIX/bin")"

step "only public headers are installed"
public=$(cd "$SRC/include/kelvora" && ls *.h; echo version.h)
installed=$(cd "$PREFIX/include/kelvora" && find . -type f | sed 's|^\./||')
[[ $(sort <<<"$installed") == $(sort <<<"$public") ]] \
  || fail "installed headers differ from include/kelvora: $(diff <(sort <<<"$public") <(sort <<<"$installed") || true)"

step "every public header compiles on its own"
for h in $installed; do
  echo "#include <kelvora/$h>" | "$CXX" -std=c++20 -fsyntax-only -I"$PREFIX/include" -x c++ - \
    || fail "kelvora/$h does not compile on its own"
done

step "a program built with find_package(Kelvora)"
cmake -S "$SRC/tests/install/consumer" -B "$WORK/by-cmake" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" \
  -DCMAKE_PREFIX_PATH="$PREFIX" >/dev/null
cmake --build "$WORK/by-cmake" >/dev/null

step "the same program built through pkg-config"
export PKG_CONFIG_PATH="$PREFIX/$LIBDIR/pkgconfig"
[[ $(pkg-config --modversion kelvora) == "$VERSION" ]] || fail "pkg-config --modversion kelvora"
# shellcheck disable=SC2046  # the flags are words
"$CXX" -std=c++20 "$SRC/tests/install/consumer/ten_steps.cpp" -o "$WORK/ten_steps_pc" \
  $(pkg-config --cflags --libs kelvora)

step "a shared object can take in the whole core (position-independent code)"
# shellcheck disable=SC2046
"$CXX" -shared -o "$WORK/libwhole_core.so" -Wl,--whole-archive "$PREFIX/$LIBDIR/libkelvora_core.a" \
  -Wl,--no-whole-archive $(pkg-config --libs kelvora) || fail "the core cannot be linked into a shared object"

step "both step a configuration as kelvora-cli run does"
"$CLI" square "$WORK/square.kvl"
"$CLI" random "$WORK/random.kvl" --seed 22
for start in square random; do
  in="$WORK/$start.kvl"
  "$CLI" run "$in" "$WORK/$start.cli.kvl" --steps 10 --quiet
  "$WORK/by-cmake/ten_steps" "$in" "$WORK/$start.cmake.kvl"
  "$WORK/ten_steps_pc" "$in" "$WORK/$start.pc.kvl"
  ! cmp -s "$in" "$WORK/$start.cli.kvl" || fail "$start: ten steps changed nothing"
  cmp "$WORK/$start.cli.kvl" "$WORK/$start.cmake.kvl" || fail "$start: the find_package build differs"
  cmp "$WORK/$start.cli.kvl" "$WORK/$start.pc.kvl" || fail "$start: the pkg-config build differs"
done
echo "consumer checks passed"
