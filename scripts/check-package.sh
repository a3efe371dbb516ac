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
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$root"
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$root"
bash tests/packaging/check-installed.sh "$root/usr" . "$dir"
depends=$(dpkg-deb --field "$deb" Depends)
for package in fonts-liberation qt6-translations-l10n qt6-qpa-plugins libqt6serialport6; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || { echo "check-package: Depends lacks $package" >&2; exit 1; }
done

"$root/usr/bin/quelvarin-device" --help | grep -q -- '--pattern' ||
  { echo "check-package: quelvarin-device --help names no options" >&2; exit 1; }
echo "check-package: the installed quelvarin-device --help lists its options"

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
exec 3>"$root/display"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$root/display" ] && break
  sleep 0.05
done
export DISPLAY=":$(cat "$root/display")"
XDG_CONFIG_HOME="$config" "$root/usr/bin/quelvarin-device" --quiet &
device=$!
for _ in $(seq 100); do
  [ -e "$config/quelvarin/ports/COM6.pid" ] && break
  sleep 0.05
done
XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=xcb timeout 20 "$root/usr/bin/quelvarin" 2>>"$root/window.log" &
window=$!
status=0
prompt=$(timeout 10 xdotool search --sync --onlyvisible --name '^COM-Port ausw') || status=$?
if [ $status -eq 0 ]; then
  xdotool key --window "$prompt" Return
  timeout 10 xdotool search --sync --onlyvisible --name '^Quelvarin V1\.19 <=> COM6:19200,N,8,1' >/dev/null ||
    status=$?
fi
kill "$window" "$device" 2>/dev/null || true
wait "$window" "$device" 2>/dev/null || true
if [ $status -ne 0 ]; then
  echo "check-package: the installed quelvarin showed no prompt or did not connect under X:" >&2
  cat "$root/window.log" >&2
  exit 1
fi
echo "check-package: under X the installed quelvarin showed its prompt and connected to the installed device"
