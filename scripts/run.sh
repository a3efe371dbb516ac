#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries Quelvarin without hardware: installs what is missing, builds, starts the simulated device
# in a throw-away config folder and the window beside it, so the default port text connects.
# Arguments go to the device, e.g. --pattern counter, --fast, --silent (build/quelvarin-device --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build

config=$(mktemp -d)
device=""
cleanup() {
  if [ -n "$device" ] && kill -0 "$device" 2>/dev/null; then
    kill -TERM "$device"
    wait "$device" 2>/dev/null || true
  fi
  rm -rf "$config"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

XDG_CONFIG_HOME="$config" build/quelvarin-device "$@" &
device=$!
# The device writes its id file after the link, so once it is there the port is ready.
for _ in $(seq 100); do
  compgen -G "$config/quelvarin/ports/*.pid" >/dev/null && break
  kill -0 "$device" 2>/dev/null || { echo "run.sh: the simulated device did not start" >&2; exit 1; }
  sleep 0.05
done
compgen -G "$config/quelvarin/ports/*.pid" >/dev/null || { echo "run.sh: the simulated device did not publish its port" >&2; exit 1; }

XDG_CONFIG_HOME="$config" build/quelvarin
