#!/usr/bin/env bash
# Runs a test program under a private Xvfb with the xcb platform; skipped (77) without Xvfb or xdotool.
set -euo pipefail
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 "${QUELVARIN_X11_SCREEN:-1600x1400x24}" -nolisten tcp 2>/dev/null; }
server=$XVFB_PID
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
# Xvfb writes the display number once it takes connections.
read -r -t 30 number <&"${XVFB[0]}" || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$@"
