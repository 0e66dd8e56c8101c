#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs the whole test suite without a display: first
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the ordinary build, whose run
# includes the fuzzers (built with clang) over their seed corpora.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" "$root/build" -DZD_FUZZ_BUILD_DIR="$root/build-fuzz"
bash "$root/scripts/build.sh" "$root/build-asan" -DZD_SANITIZE=ON
ZD_TARGET=fuzzers bash "$root/scripts/build.sh" "$root/build-fuzz" -DZD_FUZZ=ON \
    -DCMAKE_CXX_COMPILER="$(command -v clang++)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
jobs=$(nproc)
echo "== The test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs" -E '^fuzz_|wine'
echo "== The test suite"
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs"
