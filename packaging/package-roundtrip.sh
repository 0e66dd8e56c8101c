#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# package-roundtrip.sh PACKAGE-DIR VERSION: installs the package in PACKAGE-DIR on this
# machine, runs both programs from their installed paths, and removes the package again.
# Skipped (77) where this machine cannot install packages (not root and no passwordless sudo)
# and where the package is already on the machine: the round trip removes only a package it
# installed itself, so the machine's package state ends as it began.
set -euo pipefail
deb=$(ls "$1"/*.deb)
version=$2
state=$(dpkg-query -W -f='${db:Status-Status}' zd6152-panel 2>/dev/null || true)
if [ -n "$state" ] && [ "$state" != not-installed ]; then
    echo "SKIPPED: zd6152-panel is on this machine already ($state); it is left as it is"
    exit 77
fi
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null || ! sudo -n true 2>/dev/null; then
        echo "SKIPPED: installing a package needs root or passwordless sudo"
        exit 77
    fi
    as_root=(sudo -n)
fi
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300)

remove() { "${apt[@]}" purge -y -q zd6152-panel >/dev/null; }
trap remove EXIT
echo "== install $deb"
"${apt[@]}" install -y -q "$(realpath "$deb")"

echo "== /usr/bin/zd6152-panel --version"
out=$(/usr/bin/zd6152-panel --version)
echo "$out"
[ "$out" = "zd6152-panel $version" ] || { echo "FAIL: expected 'zd6152-panel $version'"; exit 1; }

echo "== /usr/bin/zd6152-sim --help"
[ -x /usr/bin/zd6152-sim ] || { echo "FAIL: /usr/bin/zd6152-sim is not installed"; exit 1; }
/usr/bin/zd6152-sim --help

echo "== remove"
trap - EXIT
remove
for file in /usr/bin/zd6152-panel /usr/bin/zd6152-sim; do
    [ ! -e "$file" ] || { echo "FAIL: $file is still there after the removal"; exit 1; }
done
echo "removed"
