#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run-on-atspi.sh TEST [ARGS...]: runs a QtTest program on a virtual X display (Xvfb) with Qt's
# AT-SPI bridge on, in a D-Bus session of its own that starts the accessibility bus, so that
# what the program tells assistive technology goes through the real bridge. Exits 77 (skipped)
# when Xvfb or dbus-run-session is missing.
set -u
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb dbus-run-session $launcher; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (Debian: xvfb, dbus, at-spi2-core)"
        exit 77
    fi
done
export launcher QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ZD_ACCESSIBILITY_BRIDGE=1
# -displayfd lets Xvfb pick a free display and say which.
exec dbus-run-session -- bash -c '
    exec 3<> <(:)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    read -r -t 10 display <&3 || { echo "Xvfb did not start"; exit 1; }
    $launcher --launch-immediately >/dev/null 2>&1 &
    bus=$!
    trap "kill $bus $xvfb 2>/dev/null" EXIT
    sleep 0.5
    DISPLAY=:$display "$@"
' run-on-atspi "$@"
