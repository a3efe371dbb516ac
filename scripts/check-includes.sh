#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails on an #include that runs against the folders' dependency graph below (the README's Layout
# shows the same graph). Checks the tree given as the first argument, else this checkout.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# What each folder's sources may include besides their own folder. "." is the program's start.
declare -A uses=(
  [.]="window platform"
  [window]="link capture display interchange measure decode platform"
  [cli]="link capture interchange measure decode platform"
  [sim]="link capture platform"
  [link]="capture platform"
  [interchange]="capture platform"
  [display]="capture platform"
  [measure]="capture platform"
  [decode]="capture platform"
  [capture]="platform"
  [platform]=""
)
# Tests, benchmarks and fuzz targets may include anything; nothing may include them but each other.
free="tests bench fuzz"

# In a checkout, the files git has or would take (so any build folder it ignores is left out);
# elsewhere every file but those in build folders.
sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.h.in'
  else
    find . \( -name 'build*' -o -name .git \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.h.in' \) \
      -print | sed 's|^\./||'
  fi
}

folders=" ${!uses[*]} $free "
faults=0
checked=0
while IFS= read -r file; do
  [ -f "$file" ] || continue # deleted, not yet committed
  dir=${file%%/*}
  [ "$dir" = "$file" ] && dir=.
  case " $free " in *" $dir "*) continue ;; esac
  if [ -z "${uses[$dir]+set}" ]; then
    echo "$file: its folder $dir/ is not in the dependency graph" >&2
    faults=$((faults + 1))
    continue
  fi
  checked=$((checked + 1))
  # One line per include: its line number, the opening mark (" or <) and the name.
  while IFS=$'\t' read -r line mark target; do
    first=${target%%/*}
    if [[ "/$target" == */../* || "/$target" == */./* ]]; then
      echo "$file:$line: \"$target\" names its folder through a relative step" >&2
      faults=$((faults + 1))
      continue
    fi
    if [ "$first" = "$target" ]; then
      # A quoted name without its folder would escape the check; only moc's output is found so.
      if [ "$mark" = '"' ] && [[ $target != *.moc ]]; then
        echo "$file:$line: \"$target\" does not name its folder" >&2
        faults=$((faults + 1))
      fi
      continue
    fi
    case "$folders" in *" $first "*) ;; *) continue ;; esac # another library's, e.g. <libsigrokdecode/...>
    [ "$first" = "$dir" ] && continue
    case " ${uses[$dir]} " in *" $first "*) continue ;; esac
    echo "$file:$line: $dir/ may not include $target (it uses: ${uses[$dir]:-nothing})" >&2
    faults=$((faults + 1))
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">].*/\1\t\2/p; T; =' "$file" |
           sed -n 'N; s/^\(.*\)\n\(.*\)$/\2\t\1/p')
done < <(sources | sort)

if [ "$faults" -gt 0 ]; then
  echo "$faults fault(s) against the dependency graph in $checked sources" >&2
  exit 1
fi
echo "all includes of $checked sources follow the dependency graph"
