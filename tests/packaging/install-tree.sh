#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build folder into a fresh prefix, as a user would, and checks what arrived there.
# Usage: install-tree.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$2" --prefix "$prefix" --strip >/dev/null
bash "$(dirname "$0")/check-installed.sh" "$prefix" "$1" "$2"
