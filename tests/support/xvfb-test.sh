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
# No session bus: without one libdbus forks to autolaunch a bus, and a fork of a process with many
# threads can hang there under the sanitizers. Qt's accessibility bridge asks for it on xcb.
DISPLAY=":$number" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus" "$@" || status=$?
exit "$status"
