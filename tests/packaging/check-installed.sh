#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks an installed Quelvarin: every file in its place and nothing else, each program with its
# manual page, icons of the right sizes, no trace of the folders it was built from, and the menu
# entry and AppStream file as their validators see them.
# Usage: check-installed.sh PREFIX SOURCE_DIR BUILD_DIR
# PREFIX is a cmake --install --strip prefix (debug information names the build folder), or the
# usr folder of a package unpacked with dpkg-deb -x.
set -euo pipefail
prefix=$1
source_dir=$(realpath "$2")
build_dir=$(realpath "$3")
id=org.quelvarin.Quelvarin
status=0
fail() {
  echo "check-installed: $*" >&2
  status=1
}

expected=(
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  "share/icons/hicolor/48x48/apps/$id.png"
  "share/icons/hicolor/128x128/apps/$id.png"
  share/doc/quelvarin/copyright
  share/doc/quelvarin/changelog.Debian.gz
)
for program in quelvarin quelvarin-device quelvarin-cli quelvarin-decoder; do
  [ -f "$prefix/bin/$program" ] || fail "missing bin/$program"
done
# Any further program is fine as long as it comes with its page.
for program in "$prefix"/bin/*; do
  name=${program##*/}
  [ -x "$program" ] || fail "bin/$name is not executable"
  expected+=("bin/$name" "share/man/man1/$name.1.gz")
done
# The check runs once per harm in installed-faults.sh: it forks as little as it can.
declare -A is_expected
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "missing $file"
  is_expected[$file]=1
done
while IFS= read -r file; do
  [ -n "${is_expected[$file]:-}" ] || fail "not expected: $file"
done < <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)

# PNG width and height are the big-endian words at bytes 16 and 20.
for side in 48 128; do
  png="$prefix/share/icons/hicolor/${side}x${side}/apps/$id.png"
  [ -f "$png" ] || continue
  size=$(od -An -tu4 --endian=big -j16 -N8 "$png" 2>/dev/null | xargs || true)
  [ "$size" = "$side $side" ] || fail "$png is not $side x $side pixels: ${size:-no PNG header}"
done

# man renders the same bytes the same way: with CHECK_INSTALLED_RENDERS set to a folder, a page's
# renders are kept there under its checksum, so repeated checks of one install render it once.
# render PAGE KIND KEY sets rendered; KIND warnings or see-also, KEY the page's checksum or empty.
render() {
  local cached=""
  if [ -n "$3" ]; then
    cached="$CHECK_INSTALLED_RENDERS/$3.$2"
    if [ -f "$cached" ]; then
      rendered=$(<"$cached")
      return
    fi
  fi
  if [ "$2" = warnings ]; then
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)
  else
    rendered=$(LC_ALL=C MANWIDTH=1000 man -l "$1" 2>/dev/null | sed -n '/^SEE ALSO/,/^[^ ]/p')
  fi
  [ -z "$cached" ] || printf '%s' "$rendered" >"$cached"
}

pages=("$prefix"/share/man/man1/*.1.gz)
keys=()
if [ -n "${CHECK_INSTALLED_RENDERS:-}" ]; then
  while read -r sum _; do keys+=("${sum#\\}"); done < <(sha256sum -- "${pages[@]}")
fi
for i in "${!pages[@]}"; do
  render "${pages[$i]}" warnings "${keys[$i]:-}"
  [ -z "$rendered" ] || fail "${pages[$i]##*/}: $rendered"
done

# Every page points to the pages of the other programs.
for i in "${!pages[@]}"; do
  name=${pages[$i]##*/}
  name=${name%.1.gz}
  render "${pages[$i]}" see-also "${keys[$i]:-}"
  for other in "${pages[@]}"; do
    other=${other##*/}
    other=${other%.1.gz}
    [ "$other" = "$name" ] || [[ $rendered == *"$other(1)"* ]] || fail "$name.1.gz: SEE ALSO lacks $other(1)"
  done
done

# A relocatable install names neither the sources nor the build folder.
for dir in "$source_dir/" "$build_dir/"; do
  found=$(grep -rlF "$dir" "$prefix" || true)
  [ -z "$found" ] || fail "names $dir: $found"
done

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

[ $status -eq 0 ] && echo "check-installed: $(find "$prefix" -type f | wc -l) files in place, validators passed"
exit $status
