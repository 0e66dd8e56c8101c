#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# deps.sh [GROUP...]: installs the Debian packages of the named groups in scripts/packages/
# (runtime, build, test, wine, fuzz: one GROUP.txt each) that are not installed yet; without
# a group, every group. Runs as root, or through sudo; installs nothing when everything is
# there.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

lists=()
if [ $# -eq 0 ]; then
    lists=("$here"/packages/*.txt)
else
    for group in "$@"; do
        [ -f "$here/packages/$group.txt" ] || { echo "deps: no package group '$group'" >&2; exit 2; }
        lists+=("$here/packages/$group.txt")
    done
fi
wanted=$(sed -e 's/#.*//' "${lists[@]}" | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for pkg in $wanted; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
fi
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q "${missing[@]}"
