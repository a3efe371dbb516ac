#!/usr/bin/env bash
# Runs a test program on an Xvfb server of its own, with Qt's xcb platform; 77 (skipped) without Xvfb.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
# Xvfb picks a free display and writes its number once it accepts clients.
exec 4< <(exec Xvfb -displayfd 1 -screen 0 1600x900x24 -nolisten tcp 2>/dev/null)
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
read -r -t 20 -u 4 display || { echo "Xvfb did not start"; exit 1; }
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
