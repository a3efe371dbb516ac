#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang into build-fuzz/ and runs each for a bounded time (seconds,
# default 60) on a copy of its seed corpus in fuzz/corpus/, so the repository is not written to.
# A crash or a broken invariant fails the run; the input that did it is kept in build-fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
dir=build-fuzz
targets=(fuzz_porttext fuzz_answer fuzz_samplingfile fuzz_exportreader fuzz_decoderarguments fuzz_cliarguments)
CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELVARIN_FUZZ=ON \
  -DQUELVARIN_BENCH=OFF "${@:2}" >/dev/null
cmake --build "$dir" --target "${targets[@]}" | grep -v '^\[' || true

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$dir/findings"
failed=()
for target in "${targets[@]}"; do
  corpus=fuzz/corpus/${target#fuzz_}
  cp -r "$corpus" "$work/$target"
  echo "== $target: ${seconds} s from $(ls "$corpus" | wc -l) seeds"
  if ! "$dir/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$dir/findings/$target-" "$work/$target" 2>"$work/$target.log"; then
    failed+=("$target")
    tail -n 40 "$work/$target.log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
  added=$(sed -n 's/^stat::new_units_added: *//p' "$work/$target.log")
  echo "   ${runs:-?} executions, ${added:-?} new inputs, corpus now $(ls "$work/$target" | wc -l) files"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $dir/findings)" >&2
  exit 1
fi
