#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build folder into a fresh prefix, as a user would, and checks what arrived there.
# Usage: install-tree.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
# As one component, so the user's own build/install_manifest.txt (which removal reads) stays as it is.
cmake --install "$2" --component Unspecified --prefix "$prefix" --strip >/dev/null
bash "$(dirname "$0")/check-installed.sh" "$prefix" "$1" "$2"
