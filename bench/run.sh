#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run.sh [ARGS...]: builds zd6152-bench in build-bench/ and runs it with ARGS (see
# zd6152-bench --help). Without ARGS it runs every benchmark once, then measures the start-up
# five more times, each in a fresh process, then runs zd6152-sim-bench (the simulator under
# hostile clients and replaying a day's log), zd6152-views-bench (the trend, traffic and log
# views), zd6152-link-bench (the link: delayed acknowledgements, silent first addresses) and
# zd6152-log-bench (the data log's writer); see their --help.
# Everything runs off screen and over loopback.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZD_BUILD_BENCH=ON \
    >/dev/null
cmake --build "$build" --target zd6152-bench zd6152-sim-bench zd6152-views-bench \
    zd6152-link-bench zd6152-log-bench >/dev/null
export QT_QPA_PLATFORM=offscreen
bench=$build/bench/zd6152-bench
if [ $# -gt 0 ]; then
    exec "$bench" "$@"
fi
"$bench"
echo
echo "Start-up, five more fresh processes:"
for _ in 1 2 3 4 5; do
    "$bench" startup | grep 'process start -> settings dialog painted'
done
echo
"$build/bench/sim/zd6152-sim-bench"
echo
"$build/bench/views/zd6152-views-bench"
echo
"$build/bench/link/zd6152-link-bench"
echo
"$build/bench/log/zd6152-log-bench"
