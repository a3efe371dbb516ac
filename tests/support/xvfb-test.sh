#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test program on an X server of its own, through the xcb platform:
#   xvfb-test.sh WIDTHxHEIGHT program [arguments...]
# The server picks a free display itself and ends with the test.
set -euo pipefail
screen=$1
shift
work=$(mktemp -d)
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
# The server writes its display number once it accepts clients; it closes the pipe if it fails.
if ! read -r -t 30 number <"$work/display"; then
    echo "xvfb-test.sh: Xvfb did not start" >&2
    cat "$work/server.log" >&2
    exit 1
fi
status=0
DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
