# Sourced by the build scripts: configures a build tree with Ninja where it
# is installed. A tree first configured with another generator keeps it, as
# CMake requires.
# Usage: kelvora_configure BUILD_DIR [cmake option...]
kelvora_configure() {
  local build="$1"
  shift
  local generator=()
  if [[ ! -f "$build/CMakeCache.txt" ]] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
  fi
  cmake -S "$ROOT" -B "$build" "${generator[@]}" "$@" >/dev/null
}
