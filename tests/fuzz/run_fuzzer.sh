#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_fuzzer.sh FUZZ-BUILD-DIR NAME CORPUS RUNS [OPTION...]: runs the fuzzer NAME of the fuzz
# build tree from its seed corpus for RUNS executions, with any further libFuzzer options. New
# inputs go to a scratch copy, so the committed corpus stays as it is.
set -euo pipefail
dir=$1 name=$2 corpus=$3 runs=$4
shift 4
if [ -z "$dir" ]; then
    echo "SKIPPED: no fuzz build tree named (configure with -DZD_FUZZ_BUILD_DIR=DIR)"
    exit 77
fi
binary=$dir/tests/fuzz/$name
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
"$binary" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$@" "$work" 2>&1 |
    grep -Ev '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)'
exit "${PIPESTATUS[0]}"
