#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing to build and run (not the test tools), builds, and starts the unit
# simulator and the panel on this desktop, with the simulator's address already in the dialog.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh" runtime build
bash "$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no desktop display (DISPLAY or WAYLAND_DISPLAY) to show the panel on" >&2
    exit 1
fi
# The unit simulator stands in for the unit while the panel runs, and stops when it closes.
"$root/build/sim/zd6152-sim" --address 127.0.0.1 --port 20000 \
    --event-address 127.0.0.1 --event-port 20001 &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT
sleep 0.2
kill -0 "$sim" 2>/dev/null || { echo "run: the unit simulator did not start" >&2; exit 1; }
echo "run: the unit simulator listens on 127.0.0.1 port 20000; press Enter in the settings dialog"
"$root/build/startup/zd6152-panel" --host 127.0.0.1
