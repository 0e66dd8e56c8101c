#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_fuzzer.sh BINARY CORPUS RUNS: runs a fuzzer from its seed corpus for RUNS executions.
# New inputs go to a scratch copy, so the committed corpus stays as it is.
set -euo pipefail
binary=$1 corpus=$2 runs=$3
if [ ! -x "$binary" ]; then
    echo "SKIPPED: fuzzer not built ($binary); build a tree with -DZD_FUZZ=ON and clang++"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$corpus"/. "$work"/
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
set +e
"$binary" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work" 2>&1 |
    grep -Ev '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)'
exit "${PIPESTATUS[0]}"
