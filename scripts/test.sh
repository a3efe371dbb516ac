#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test without a display. With CI=true warnings
# are errors and the quality gates run too: each fuzz target for a bounded time (build-fuzz/), then
# the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
ci=false
[ "${CI:-}" = "true" ] && ci=true
werror=OFF
$ci && werror=ON
bash scripts/build.sh build -DQUELVARIN_WERROR=$werror
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)"
if $ci; then
  # Fuzzing first, so the run closes on the test runner's own summary.
  bash fuzz/run.sh "${QUELVARIN_FUZZ_SECONDS:-60}" -DQUELVARIN_WERROR=ON
  bash tests/sanitizers/run.sh build-asan -DQUELVARIN_WERROR=ON
fi
