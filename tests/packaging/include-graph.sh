#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-includes.sh on a small tree of its own: a tree that keeps to the graph passes; each
# planted include against it is named by file and line, and nothing else is; then the check fails.
# The same again once the tree is a git checkout, whose ignored build folder is left out.
# Usage: include-graph.sh SOURCE_DIR
set -euo pipefail
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
# Not a checkout until made one below, wherever the temporary folder lies.
export GIT_CEILING_DIRECTORIES=$(dirname "$tree")
check=$1/scripts/check-includes.sh

fail() {
  echo "include-graph: $*" >&2
  exit 1
}
put() { # file, its lines
  mkdir -p "$(dirname "$tree/$1")"
  local file=$1
  shift
  printf '%s\n' "$@" >"$tree/$file"
}

put Quelvarin.cpp '#include "window/Unit1.h"' '#include <QApplication>'
put window/Unit1.h '#pragma once' '#include "capture/CaptureState.h"' '#include "platform/MaskEdit.h"'
put window/Unit1.cpp '#include "window/Unit1.h"' '#  include "display/Waveform.h" // the picture' \
  '#include "test_unit1.moc"'
put capture/CaptureState.h '#pragma once' '#include "platform/IoError.h"' '#include <array>'
put display/Waveform.h '#pragma once' '#include "capture/CaptureState.h"' '#include <libsigrokdecode/libsigrokdecode.h>'
put platform/IoError.h '#pragma once' '#include <QString>'
put platform/Version.h.in '#pragma once'
put platform/MaskEdit.h '#pragma once' '#include "platform/IoError.h"'
put sim/Device.cpp '#include "link/PortText.h"' '#include "capture/CaptureState.h"'
put tests/window/test_unit1.cpp '#include "window/Unit1.h"' '#include "tests/support/Wait.h"' '#include "Local.h"'
put build/capture/Generated.cpp '#include "window/Unit1.h"'

out=$(bash "$check" "$tree" 2>&1) || fail "a tree that keeps to the graph fails: $out"

# The faults, one per file, each on line 2.
put capture/Back.cpp '#include "capture/CaptureState.h"' '#include "window/Unit1.h"'
put platform/Up.h '#pragma once' '#include "capture/CaptureState.h"'
put display/Sideways.cpp '#include "display/Waveform.h"' '#include "measure/ChannelTiming.h"'
put link/Helper.cpp '#include "link/PortText.h"' '#include "tests/support/Wait.h"'
put decode/Bare.cpp '#include "decode/Bare.h"' '#include "Catalog.h"'
put interchange/Relative.cpp '#include "interchange/Relative.h"' '#include "../window/Unit1.h"'
put sim/Angled.cpp '#include "sim/Angled.h"' '#include <display/Waveform.h>'
put cli/Window.cpp '#include "cli/Window.h"' '#include "window/Unit1.h"'
put newfolder/Unit.cpp '#include <QString>' '#include "capture/CaptureState.h"'

expect_faults() { # how the tree was listed
  local out named want
  if out=$(bash "$check" "$tree" 2>&1); then
    fail "$1: the check passed with includes against the graph"
  fi
  named=$(printf '%s\n' "$out" | sed -n 's/^\([^ ]*\): .*/\1/p' | sort | xargs)
  want="capture/Back.cpp:2 cli/Window.cpp:2 decode/Bare.cpp:2 display/Sideways.cpp:2 interchange/Relative.cpp:2"
  want+=" link/Helper.cpp:2 newfolder/Unit.cpp platform/Up.h:2 sim/Angled.cpp:2"
  [ "$named" = "$want" ] || fail "$1: named: $named; output: $out"
  printf '%s\n' "$out" | grep -qxF 'capture/Back.cpp:2: capture/ may not include window/Unit1.h (it uses: platform)' ||
    fail "$1: the back-arrow's line: $out"
  printf '%s\n' "$out" | grep -qxF '9 fault(s) against the dependency graph in 17 sources' || fail "$1: summary: $out"
}
expect_faults "a plain folder"

git -C "$tree" init -q
printf '/build*/\n' >"$tree/.gitignore"
git -C "$tree" add .gitignore Quelvarin.cpp window capture
expect_faults "a checkout"
echo "include-graph: a tree that keeps to the graph passes, and each include against it is named"
