#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# smoke.sh BUILD-DIR: runs every benchmark program of BUILD-DIR once, briefly, off screen and
# over loopback. It fails only when a benchmark cannot run; its figures mean nothing.
set -euo pipefail
build=$1
export QT_QPA_PLATFORM=offscreen
run() {
    echo "== $*"
    "$@" >/dev/null
}
run "$build/bench/zd6152-bench" --repeat 1 --delays 0 --datagrams 1000 --wait-delays 0 \
    --refreshes 2
run "$build/bench/sim/zd6152-sim-bench" --seconds 1 --replay-rows 200 alone neverread replay
run "$build/bench/views/zd6152-views-bench" --repeat 1 --refreshes 2 --log-rows 2000
run "$build/bench/link/zd6152-link-bench" --refreshes 2 --connects 1
run "$build/bench/log/zd6152-log-bench" --seconds 2 --throughput-seconds 1 --datagrams 200
echo "every benchmark ran"
