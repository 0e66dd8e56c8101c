#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles the Windows key store's test program with mingw-w64 and runs it under wine in
# a private prefix, against registry values written here with "wine reg add".
# Usage: run-wine-test.sh <store sources> <test sources> <work directory>
# Exits 77 (skipped) when mingw-w64 or 64-bit wine is missing or wine cannot start.
set -u
sources=$1 tests=$2 work=$3

skip() {
    echo "SKIPPED: $*"
    exit 77
}

cxx=x86_64-w64-mingw32-g++-posix
command -v "$cxx" >/dev/null || skip "$cxx not found (Debian package g++-mingw-w64-x86-64-posix)"
command -v wine >/dev/null || skip "wine not found (Debian package wine)"
[ -x /usr/lib/wine/wine64 ] || command -v wine64 >/dev/null ||
    skip "64-bit wine not found (Debian package wine64)"

mkdir -p "$work"
exe=$work/tst_windowskeystore.exe
"$cxx" -std=c++20 -Wall -Wextra -Werror -O1 -static -I"$sources" \
    "$tests/tst_windowskeystore.cpp" "$sources/windowskeystore.cpp" "$sources/registryvalue.cpp" \
    -o "$exe" || exit 1

export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k >/dev/null 2>&1' EXIT

# The first start builds the prefix, which can take a minute.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    if [ -n "${DISPLAY:-}" ] || ! command -v xvfb-run >/dev/null; then
        wine wineboot -i >/dev/null 2>&1
    else
        xvfb-run -a wine wineboot -i >/dev/null 2>&1
    fi
    wineserver -w
    [ -f "$WINEPREFIX/system.reg" ] || skip "wine could not create its prefix in $WINEPREFIX"
fi

key='HKLM\SOFTWARE\ZD6152KeyStoreTest'
wine reg delete "$key" /f >/dev/null 2>&1
add() {
    wine reg add "$key" /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1 ||
        { echo "wine reg add $1 failed"; exit 1; }
}
add Text REG_SZ 'C:\Tools\info.exe'
add Number REG_DWORD 261
add EmptyText REG_SZ ''
add NoData REG_BINARY ''
add Binary REG_BINARY 0102ff
add Fits REG_SZ "$(printf 'y%.0s' $(seq 1023))"
add TooLong REG_SZ "$(printf 'x%.0s' $(seq 1100))"

wine "$exe" run
