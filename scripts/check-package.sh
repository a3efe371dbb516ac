#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with Debian's build flags into build-package/ (or the folder given),
# runs lintian on it, unpacks it into a throw-away root and checks what a user would get there:
# the files and their validators, the window starting up to its port prompt, and the device's help.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
shift || true

# The flags a Debian build passes: hardening on, the build folder kept out of the binaries.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELVARIN_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@" >/dev/null
cmake --build "$dir" --target qv_installed
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")
deb="$dir/quelvarin_${version}-1_$(dpkg --print-architecture).deb"
rm -f "$deb"
(cd "$dir" && cpack -G DEB >/dev/null)
[ -f "$deb" ] || { echo "check-package: cpack made no $deb" >&2; exit 1; }
echo "check-package: $deb"
dpkg-deb --field "$deb" Package Version Section Priority Depends

# The first upload of a package to Debian closes its request bug; this one is not for Debian's archive.
lintian --info --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$deb"
echo "check-package: lintian found no error or warning"

root=$(mktemp -d)
started=()
cleanup() {
  # The last started first: the window, the device, then the display under them.
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill "${started[i]}" 2>/dev/null || true
    wait "${started[i]}" 2>/dev/null || true
  done
  rm -rf "$root"
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$root"
bash tests/packaging/check-installed.sh "$root/usr" . "$dir"
depends=$(dpkg-deb --field "$deb" Depends)
for package in fonts-liberation qt6-translations-l10n qt6-qpa-plugins libqt6serialport6; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || { echo "check-package: Depends lacks $package" >&2; exit 1; }
done

# The texts that carry the version by hand follow the project's version.
doc="$root/usr/share"
zcat "$doc/doc/quelvarin/changelog.Debian.gz" | sed -n 1p | grep -qF "quelvarin ($version-1)" ||
  { echo "check-package: the changelog's latest entry is not $version-1" >&2; exit 1; }
grep '<release ' "$doc/metainfo/org.quelvarin.Quelvarin.metainfo.xml" | sed -n 1p | grep -qF "version=\"$version\"" ||
  { echo "check-package: the AppStream file's latest release is not $version" >&2; exit 1; }
for page in "$doc"/man/man1/*.1.gz; do
  zcat "$page" | grep '^\.TH' | grep -qF "\"Quelvarin $version\"" ||
    { echo "check-package: $(basename "$page") is not for version $version" >&2; exit 1; }
done

"$root/usr/bin/quelvarin-device" --help | grep -q -- '--pattern' ||
  { echo "check-package: quelvarin-device --help names no options" >&2; exit 1; }
echo "check-package: the installed quelvarin-device --help lists its options"
"$root/usr/bin/quelvarin-cli" --help | grep -q -- 'capture --port' ||
  { echo "check-package: quelvarin-cli --help names no commands" >&2; exit 1; }
echo "check-package: the installed quelvarin-cli --help lists its commands"

# The window waits at its port prompt until the time limit ends it (status 124); ending sooner is a fault.
config="$root/config"
mkdir -p "$config"
status=0
XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/quelvarin" 2>"$root/window.log" ||
  status=$?
if [ $status -ne 124 ]; then
  echo "check-package: the installed quelvarin ended with status $status before the time limit:" >&2
  cat "$root/window.log" >&2
  exit 1
fi
echo "check-package: the installed quelvarin waited at its prompt until the time limit (offscreen)"

# Under X the prompt is a window of its own: wait for it, accept the default port text, and see the
# installed window connect to the installed device.
# Xvfb names its display once it takes clients, the device its port once the link is there.
exec {xvfb_out}< <(exec Xvfb -displayfd 1 -screen 0 1600x900x24 -nolisten tcp 2>/dev/null)
started+=($!)
read -r -t 20 -u "$xvfb_out" number || { echo "check-package: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
exec {device_out}< <(XDG_CONFIG_HOME="$config" exec "$root/usr/bin/quelvarin-device" --quiet)
started+=($!)
read -r -t 20 -u "$device_out" published || { echo "check-package: the device did not publish its port" >&2; exit 1; }
echo "check-package: the installed quelvarin-device published $published"
XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=xcb timeout 20 "$root/usr/bin/quelvarin" 2>>"$root/window.log" &
started+=($!)
status=0
prompt=$(timeout 10 xdotool search --sync --onlyvisible --name '^COM-Port ausw') || status=$?
if [ $status -eq 0 ]; then
  # The key's release goes to a prompt already closed by its press, which xdotool counts as a failure;
  # whether the key was taken shows in the caption.
  xdotool key --window "$prompt" Return 2>/dev/null || true
  main=$(timeout 10 xdotool search --sync --onlyvisible --name '^Quelvarin V1\.19 <=> COM6:19200,N,8,1') || status=$?
fi
if [ $status -eq 0 ]; then
  # The icon the window hands to the window manager: the installed picture in both sizes.
  icons=$(xprop -id "$main" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ' || true)
  [ "$icons" = "Icon (48 x 48) Icon (128 x 128) " ] || { echo "check-package: window icons: $icons" >&2; status=1; }
fi
if [ $status -ne 0 ]; then
  echo "check-package: the installed quelvarin showed no prompt or did not connect under X:" >&2
  cat "$root/window.log" >&2
  exit 1
fi
echo "check-package: under X the installed quelvarin showed its prompt, connected to the installed device" \
  "and gave the window manager its 48 and 128 pixel icon"
