#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check-installed.sh must fail on a damaged install: each case installs the build folder afresh,
# does one harm to it and expects the check to fail with the message that names it.
# Usage: installed-faults.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
id=org.quelvarin.Quelvarin
# As one component, so the user's own build/install_manifest.txt (which removal reads) stays as it is.
cmake --install "$2" --component Unspecified --prefix "$work/good" --strip >/dev/null

# name ~ harm done inside the prefix (run by bash there) ~ part of the message expected
cases=(
  "missing page~rm share/man/man1/quelvarin-device.1.gz~missing share/man/man1/quelvarin-device.1.gz"
  "program without page~cp bin/quelvarin-device bin/quelvarin-extra~missing share/man/man1/quelvarin-extra.1.gz"
  "stray file~touch share/stray~not expected: share/stray"
  "not executable~chmod a-x bin/quelvarin~bin/quelvarin is not executable"
  "icon of another size~rsvg-convert -w 64 -h 64 -o share/icons/hicolor/128x128/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg~is not 128 x 128 pixels: 64 64"
  "icon not a PNG~printf x > share/icons/hicolor/48x48/apps/$id.png~is not 48 x 48 pixels: no PNG header"
  "build folder named~printf '%s/x\\n' \"\$BUILD\" >> share/doc/quelvarin/copyright~names $(realpath "$2")/"
  "broken menu entry~sed -i 's/^Type=Application/Type=Program/' share/applications/$id.desktop~desktop-file-validate"
  "AppStream file without summary~sed -i '/<summary/d' share/metainfo/$id.metainfo.xml~appstreamcli validate"
  "page without the others~zcat share/man/man1/quelvarin.1.gz | sed '/^\\.BR quelvarin\\\\-cli (1),\$/d' | gzip -n > p && mv p share/man/man1/quelvarin.1.gz~quelvarin.1.gz: SEE ALSO lacks quelvarin-cli(1)"
  "man page warning~printf '.TH X 1\\n.BOGUS\\n' | gzip -n > share/man/man1/quelvarin.1.gz~quelvarin.1.gz:"
)
# The harms leave most pages as they are: each distinct page is rendered once.
export CHECK_INSTALLED_RENDERS="$work/renders"
mkdir "$CHECK_INSTALLED_RENDERS"
failures=0
for case in "${cases[@]}"; do
  IFS='~' read -r name harm message <<<"$case"
  prefix="$work/$RANDOM"
  cp -a "$work/good" "$prefix"
  (cd "$prefix" && BUILD=$(realpath "$2") bash -c "$harm")
  status=0
  output=$(bash "$here/check-installed.sh" "$prefix" "$1" "$2" 2>&1) || status=$?
  if [ $status -eq 0 ] || ! grep -qF -- "$message" <<<"$output"; then
    echo "installed-faults: $name: status $status, expected a failure naming \"$message\":" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  fi
  rm -rf "$prefix"
done
bash "$here/check-installed.sh" "$work/good" "$1" "$2" >/dev/null || { echo "installed-faults: the good install fails" >&2; exit 1; }
[ $failures -eq 0 ] && echo "installed-faults: each of ${#cases[@]} harms fails the check with its message"
exit $failures
