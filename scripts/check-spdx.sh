#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists every tracked source and script whose first lines carry no GPL-3.0-or-later licence line,
# and fails if there is one. With --add, writes the line into those files instead: after the
# shebang where there is one, else as the first line, in the file's own comment syntax.
set -euo pipefail
cd "$(dirname "$0")/.."
tag="SPDX-License-Identifier: GPL-3.0-or-later"
add=false
[ "${1:-}" = "--add" ] && add=true

mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.sh' '*.cmake' '*.py' 'CMakeLists.txt' '*/CMakeLists.txt' .ci/run)
missing=()
for file in "${files[@]}"; do
  head -n 5 "$file" | grep -qF "$tag" || missing+=("$file")
done

if $add; then
  for file in "${missing[@]}"; do
    case "$file" in
      *.cpp | *.h) line="// $tag" ;;
      *) line="# $tag" ;;
    esac
    if [ ! -s "$file" ]; then
      printf '%s\n' "$line" >"$file"
    elif head -n 1 "$file" | grep -q '^#!'; then
      sed -i "1a $line" "$file"
    else
      sed -i "1i $line" "$file"
    fi
  done
  echo "licence line added to ${#missing[@]} of ${#files[@]} files"
  exit 0
fi

if [ ${#missing[@]} -gt 0 ]; then
  printf 'no licence line: %s\n' "${missing[@]}" >&2
  echo "${#missing[@]} of ${#files[@]} files lack \"$tag\": bash scripts/check-spdx.sh --add" >&2
  exit 1
fi
echo "all ${#files[@]} sources and scripts carry the licence line"
