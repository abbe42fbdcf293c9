#!/usr/bin/env bash
# Installs Kelvora as a Linux application would be installed and checks what
# a desktop sees: valid desktop entry and AppStream data, every file in its
# place under a prefix (the user guide with its pictures among them), the
# .kvl MIME type and its default program, the core's development files,
# the Python module as /usr/bin/python3 imports it, and the two Debian
# packages (kelvora, kelvora-dev) with their
# dependencies, installed and removed again.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
SRC="$1"
BUILD="$2"
VERSION="$3"
APP_ID=org.kelvora.Kelvora
WORK="$(mktemp -d)"
INSTALLED_DEB=0
cleanup() {
  if [[ $INSTALLED_DEB == 1 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kelvora kelvora-dev >/dev/null 2>&1 || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

step "desktop entry and AppStream data validate"
desktop-file-validate "$SRC/packaging/$APP_ID.desktop"
appstreamcli validate --no-net "$BUILD/packaging/$APP_ID.metainfo.xml"

step "an install into a prefix holds every file"
PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
expected=(
  bin/kelvora
  bin/kelvora-cli
  share/applications/$APP_ID.desktop
  share/mime/packages/$APP_ID.xml
  share/metainfo/$APP_ID.metainfo.xml
  share/icons/hicolor/scalable/apps/$APP_ID.svg
  share/man/man1/kelvora-cli.1
  share/doc/kelvora/README.md
  share/doc/kelvora/guide/index.html
  share/doc/kelvora/guide/style.css
  share/doc/kelvora/guide/examples/parameter_scan.png
)
# Every picture the guide shows, as the guide names them.
guide_images=($(grep -o 'src="images/[^"]*"' "$SRC/docs/guide/index.html" | sed 's/^src="//; s/"$//'))
(( ${#guide_images[@]} >= 4 )) || fail "the guide names only ${#guide_images[@]} pictures"
for image in "${guide_images[@]}"; do
  expected+=("share/doc/kelvora/guide/$image")
done
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$APP_ID.png")
done
for f in "${expected[@]}"; do
  [[ -s "$PREFIX/$f" ]] || fail "missing from the install: $f"
done
# The core's development files, in the library folder GNUInstallDirs chose.
LIBDIR=$(cd "$PREFIX" && dirname "$(find . -name libkelvora_core.a | sed 's|^\./||')")
dev_expected=(
  include/kelvora/model.h
  include/kelvora/version.h
  "$LIBDIR/libkelvora_core.a"
  "$LIBDIR/cmake/Kelvora/KelvoraConfig.cmake"
  "$LIBDIR/cmake/Kelvora/FindMPFR.cmake"
  "$LIBDIR/pkgconfig/kelvora.pc"
)
for f in "${dev_expected[@]}"; do
  [[ -s "$PREFIX/$f" ]] || fail "missing from the install: $f"
done
for size in 16 256; do
  got=$(file -b "$PREFIX/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png")
  [[ $got == "PNG image data, $size x $size,"* ]] || fail "icon $size: $got"
done
for image in "${guide_images[@]}" examples/parameter_scan.png; do
  got=$(file -b "$PREFIX/share/doc/kelvora/guide/$image")
  [[ $got == "PNG image data, "* ]] || fail "guide picture $image: $got"
done
"$PREFIX/bin/kelvora-cli" --version | grep -qx "kelvora-cli $VERSION" || fail "installed --version"
man -l "$PREFIX/share/man/man1/kelvora-cli.1" 2>/dev/null | grep -q -- "--steps N" \
  || fail "the man page lacks the run command's options"

step "the Python module imports from the prefix, with the core inside it"
PY_DIR=lib/python3/dist-packages
modules=("$PREFIX/$PY_DIR"/kelvora.cpython-*.so)
[[ -s ${modules[0]} ]] || fail "no Python module in $PY_DIR: $(ls "$PREFIX/$PY_DIR" 2>&1)"
[[ -s $PREFIX/$PY_DIR/kelvora.pyi ]] || fail "no kelvora.pyi beside the Python module"
module_file="${modules[0]#"$PREFIX/"}"
expected+=("$module_file" "$PY_DIR/kelvora.pyi")
! readelf -d "${modules[0]}" | grep -Eq 'RPATH|RUNPATH|libkelvora' || fail "the module names a library path or a Kelvora library"
# From an empty folder, so that no build tree's module is found instead.
imported=$(cd "$WORK" && PYTHONPATH="$PREFIX/$PY_DIR" /usr/bin/python3 -c '
import kelvora
s = kelvora.Simulation(kelvora.Configuration.square(), threads=1)
s.step(3)
print(kelvora.__version__, s.steps_done, kelvora.__file__)')
[[ $imported == "$VERSION 3 $PREFIX/$module_file" ]] || fail "the module from the prefix: '$imported'"

step "the desktop knows .kvl files and opens them with Kelvora"
export XDG_DATA_DIRS="$PREFIX/share" XDG_DATA_HOME="$WORK/data-home" XDG_CONFIG_HOME="$WORK/config-home"
export XDG_CURRENT_DESKTOP="" DESKTOP_SESSION=""
update-mime-database "$PREFIX/share/mime"
update-desktop-database "$PREFIX/share/applications"
touch "$WORK/some.kvl"
type=$(xdg-mime query filetype "$WORK/some.kvl")
[[ $type == application/x-kelvora-configuration ]] || fail "xdg-mime filetype: '$type'"
default=$(xdg-mime query default application/x-kelvora-configuration)
[[ $default == $APP_ID.desktop ]] || fail "xdg-mime default: '$default'"
unset XDG_DATA_DIRS XDG_DATA_HOME XDG_CONFIG_HOME

step "the Debian package"
(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/deb" >/dev/null)
DEB="$WORK/deb/kelvora_${VERSION}_amd64.deb"
DEV_DEB="$WORK/deb/kelvora-dev_${VERSION}_amd64.deb"
[[ -f $DEB ]] || fail "no $DEB; made: $(ls "$WORK/deb")"
[[ -f $DEV_DEB ]] || fail "no $DEV_DEB; made: $(ls "$WORK/deb")"
info=$(dpkg-deb -I "$DEB")
echo "$info" | grep -q '^ Section: science$' || fail "section: $info"
depends=$(echo "$info" | sed -n 's/^ Depends: //p')
for lib in libc6 libstdc++6 libqt6widgets6 libqt6charts6 "python3 (>= 3.11)" "python3 (<< 3.12)" python3-numpy; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
contents=$(dpkg-deb -c "$DEB")
for f in "${expected[@]}"; do
  echo "$contents" | grep -q " \./usr/$f\$" || fail "the package lacks /usr/$f"
done
! echo "$contents" | grep -q ' \./usr/include/' || fail "the kelvora package holds headers"

dev_info=$(dpkg-deb -I "$DEV_DEB")
echo "$dev_info" | grep -q '^ Section: libdevel$' || fail "kelvora-dev section: $dev_info"
dev_depends=$(echo "$dev_info" | sed -n 's/^ Depends: //p')
for lib in libmpfr-dev libpng-dev zlib1g-dev; do
  [[ $dev_depends == *"$lib"* ]] || fail "kelvora-dev Depends lacks $lib: $dev_depends"
done
dev_contents=$(dpkg-deb -c "$DEV_DEB")
for f in "${dev_expected[@]}"; do
  echo "$dev_contents" | grep -q " \./usr/$f\$" || fail "kelvora-dev lacks /usr/$f"
done
! echo "$dev_contents" | grep -q ' \./usr/bin/' || fail "kelvora-dev holds programs"

step "the packages install, run and are removed again"
INSTALLED_DEB=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$DEB" "$DEV_DEB" >/dev/null
/usr/bin/kelvora-cli --version | grep -qx "kelvora-cli $VERSION" || fail "/usr/bin/kelvora-cli --version"
[[ $(pkg-config --modversion kelvora) == "$VERSION" ]] || fail "pkg-config does not find the installed core"
imported=$(cd / && env -u PYTHONPATH /usr/bin/python3 -c "import kelvora; print(kelvora.__version__, kelvora.__file__)")
[[ $imported == "$VERSION /usr/$module_file" ]] || fail "the module from the package: '$imported'"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kelvora kelvora-dev >/dev/null
INSTALLED_DEB=0
[[ ! -e /usr/bin/kelvora-cli ]] || fail "/usr/bin/kelvora-cli is still there after removal"
[[ ! -e /usr/include/kelvora ]] || fail "/usr/include/kelvora is still there after removal"
[[ ! -e /usr/$module_file ]] || fail "/usr/$module_file is still there after removal"
echo "install checks passed"
