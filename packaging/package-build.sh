#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# package-build.sh BUILD-DIR PACKAGE-DIR: builds the Debian package of BUILD-DIR into
# PACKAGE-DIR, which then holds that one .deb.
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out/cpack"
mv "$out"/cpack/*.deb "$out/"
rm -rf "$out/cpack"
deb=$(ls "$out"/*.deb)
echo "== $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
