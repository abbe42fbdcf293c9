#!/usr/bin/env bash
# The user guide's pictures are made by the program itself: two runs
# of the picture tool must give the same bytes (the guide changes only when
# the program does), and every picture the guide names must be made.
# Usage: guide_shots_test.sh TOOL GUIDE_HTML
set -euo pipefail
TOOL="$1"
GUIDE="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

QT_QPA_PLATFORM=offscreen "$TOOL" "$WORK/first"
QT_QPA_PLATFORM=offscreen "$TOOL" "$WORK/second"
named=$(grep -o 'src="images/[^"]*"' "$GUIDE" | sed 's/^src="images\///; s/"$//' | sort)
made=$(cd "$WORK/first" && ls | sort)
[[ "$named" == "$made" ]] || fail "the guide names: $named; the tool made: $made"
for picture in $made; do
  [[ "$(file -b "$WORK/first/$picture")" == "PNG image data, "* ]] || fail "$picture is no PNG"
  cmp -s "$WORK/first/$picture" "$WORK/second/$picture" || fail "$picture differs between two runs"
done
echo "guide pictures: $made"
