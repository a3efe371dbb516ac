#!/bin/bash
# Runs a test program on a private Xvfb server with the xcb platform, so it sees what a real
# window system does (mapping, real pointer clicks, the X clipboard). The display number is
# the first free one, told by the server itself.
set -euo pipefail

server=""
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
if ! read -r -t 20 number <"$work/display"; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
"$@"
