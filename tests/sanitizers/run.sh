#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# (or the folder given) and runs every test there; a leak or undefined behaviour fails the run.
# Further arguments go to CMake, e.g. -DQUELVARIN_WERROR=ON.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${1:-build-asan}
shift || true
# Debug keeps Qt's own range assertions in its inline code; the normal build covers -O2.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUELVARIN_SANITIZE=ON -DQUELVARIN_BENCH=OFF "$@" >/dev/null
cmake --build "$dir"
# The sanitizer options come from tests/sanitizers/Environment.cmake, read by ctest itself.
QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
