#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# package-lint.sh PACKAGE-DIR APP-ID: checks the package in PACKAGE-DIR with lintian, and its
# desktop entry and metainfo with their validators. Any error fails; warnings are printed.
# Skipped (77) where one of the tools is missing.
set -euo pipefail
deb=$(ls "$1"/*.deb)
id=$2
for tool in lintian desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb --extract "$deb" "$tree"

echo "== desktop-file-validate"
desktop-file-validate "$tree/usr/share/applications/$id.desktop"
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net --explain "$tree/usr/share/metainfo/$id.metainfo.xml"
echo "== lintian"
# lintian says so when it runs as root, which CI does; that is no finding about the package.
lintian --info --display-info --fail-on error "$deb"
