#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build.sh [DIR [CMAKE-ARGS...]]: configures and builds the tree in DIR (default build/).
# ZD_TARGET names one target to build instead of all.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
shift || true
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel ${ZD_TARGET:+--target "$ZD_TARGET"}
