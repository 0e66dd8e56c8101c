#!/usr/bin/env bash
# Installs what is missing, builds, and starts the panel on this desktop.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no desktop display (DISPLAY or WAYLAND_DISPLAY) to show the panel on" >&2
    exit 1
fi
"$root/build/startup/zd6152-panel"
