#!/usr/bin/env bash
# Starts the real program on a virtual display with a fresh home, checks on
# a screenshot that the figure is drawn (white and red line pixels), and
# closes it with Alt+X. Usage: screenshot_smoke.sh <path to kelvora>
set -euo pipefail
PROGRAM="$1"

if [[ -z "${KELVORA_SMOKE_INNER:-}" ]]; then
  export KELVORA_SMOKE_INNER=1
  exec xvfb-run -a -s "-screen 0 800x600x24" "$0" "$@"
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

"$PROGRAM" &
PID=$!

WINDOW=""
for _ in $(seq 1 100); do
  WINDOW="$(xdotool search --onlyvisible --name '^Kelvora$' 2>/dev/null | head -n1 || true)"
  [[ -n "$WINDOW" ]] && break
  sleep 0.1
done
if [[ -z "$WINDOW" ]]; then
  echo "the Kelvora window did not appear"
  kill "$PID" 2>/dev/null || true
  exit 1
fi
sleep 1

import -window root "$WORK/shot.png"
# The drawing area: below the menu bar, above the bottom panel (182 pixels
# high), across the window.
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
AREA="${WIDTH}x$((HEIGHT - 182 - 30))+${X}+$((Y + 30))"
# Count pure white and pure red pixels there.
PIXELS="$(convert "$WORK/shot.png" -crop "$AREA" -depth 8 txt:- | tail -n +2)"
WHITE="$(grep -c '#FFFFFF' <<<"$PIXELS" || true)"
RED="$(grep -c '#FF0000' <<<"$PIXELS" || true)"
echo "white pixels: $WHITE, red pixels: $RED"

xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
xdotool key alt+x
STATUS=0
for _ in $(seq 1 50); do
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$PID" 2>/dev/null; then
  echo "Alt+X did not close the program"
  kill "$PID"
  exit 1
fi
wait "$PID" || STATUS=$?

# The figure's lines: a white path of well over 100 pixels and many red ones.
if ((WHITE < 100 || RED < 300)); then
  echo "the figure is not drawn"
  exit 1
fi
if ((STATUS != 0)); then
  echo "the program ended with status $STATUS"
  exit 1
fi
echo "ok"
