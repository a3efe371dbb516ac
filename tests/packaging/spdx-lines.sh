#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-spdx.sh on a small repository of its own: it names exactly the files without the
# licence line and fails; --add gives each the line in its comment syntax, a shebang stays first,
# untracked and other files stay as they were; then the check passes.
# Usage: spdx-lines.sh SOURCE_DIR
set -euo pipefail
repo=$(mktemp -d)
trap 'rm -rf "$repo"' EXIT
mkdir -p "$repo/scripts" "$repo/.ci" "$repo/lib"
cp "$1/scripts/check-spdx.sh" "$repo/scripts/"
printf '#!/usr/bin/env bash\n# The entry point.\nexit 0\n' >"$repo/.ci/run"
printf '// A unit.\nint f();\n' >"$repo/lib/unit.h"
printf '// SPDX-License-Identifier: GPL-3.0-or-later\nint f() { return 0; }\n' >"$repo/lib/unit.cpp"
printf 'add_library(lib unit.cpp)\n' >"$repo/lib/CMakeLists.txt"
printf '#!/usr/bin/env python3\nprint(1)\n' >"$repo/lib/tool.py"
: >"$repo/lib/empty.cmake"
printf 'no licence here\n' >"$repo/lib/notes.txt"
printf '// untracked\n' >"$repo/lib/untracked.cpp"
git -C "$repo" init -q
git -C "$repo" add scripts .ci lib/unit.h lib/unit.cpp lib/CMakeLists.txt lib/tool.py lib/empty.cmake lib/notes.txt

fail() {
  echo "spdx-lines: $*" >&2
  exit 1
}
listed=$(bash "$repo/scripts/check-spdx.sh" 2>&1 >/dev/null | sed -n 's/^no licence line: //p' | sort | xargs || true)
bash "$repo/scripts/check-spdx.sh" >/dev/null 2>&1 && fail "the check passed with files lacking the line"
[ "$listed" = ".ci/run lib/CMakeLists.txt lib/empty.cmake lib/tool.py lib/unit.h" ] || fail "listed: $listed"

bash "$repo/scripts/check-spdx.sh" --add >/dev/null
tag="SPDX-License-Identifier: GPL-3.0-or-later"
expect() { # file, its expected first lines
  local file=$1
  shift
  [ "$(head -n $# "$repo/$file")" = "$(printf '%s\n' "$@")" ] || fail "$file begins: $(head -n $# "$repo/$file")"
}
expect .ci/run '#!/usr/bin/env bash' "# $tag" '# The entry point.' 'exit 0'
expect lib/unit.h "// $tag" '// A unit.' 'int f();'
expect lib/unit.cpp "// $tag" 'int f() { return 0; }'
expect lib/CMakeLists.txt "# $tag" 'add_library(lib unit.cpp)'
expect lib/tool.py '#!/usr/bin/env python3' "# $tag" 'print(1)'
expect lib/empty.cmake "# $tag"
expect lib/notes.txt 'no licence here'
expect lib/untracked.cpp '// untracked'
[ "$(grep -c "$tag" "$repo/lib/unit.cpp")" = 1 ] || fail "a line was added twice"
bash "$repo/scripts/check-spdx.sh" >/dev/null || fail "the check still fails after --add"
echo "spdx-lines: the check names the files without the line, and --add mends exactly those"
