#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs the whole test suite without a display: first
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the ordinary build, whose run
# includes the fuzzers (built with clang) over their seed corpora, a brief run of every
# benchmark, and the package installed on this machine and removed again (unless it is
# installed already). What the optional package groups bring (test tools, wine, clang) is
# installed where it can be; where it cannot, the tests that need it say SKIPPED.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh" runtime build
fuzz_tools=yes
for group in test wine fuzz; do
    if ! bash "$root/scripts/deps.sh" "$group"; then
        echo "SKIPPED: the $group packages could not be installed; their tests skip"
        [ "$group" != fuzz ] || fuzz_tools=no
    fi
done
fuzz=()
if [ "$fuzz_tools" = yes ]; then
    ZD_TARGET=fuzzers bash "$root/scripts/build.sh" "$root/build-fuzz" -DZD_FUZZ=ON \
        -DCMAKE_CXX_COMPILER="$(command -v clang++)"
    fuzz=(-DZD_FUZZ_BUILD_DIR="$root/build-fuzz")
fi
bash "$root/scripts/build.sh" "$root/build" "${fuzz[@]}" -DZD_BUILD_BENCH=ON -DZD_TEST_INSTALL=ON
bash "$root/scripts/build.sh" "$root/build-asan" -DZD_SANITIZE=ON

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
jobs=$(nproc)
echo "== The test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs" -E '^fuzz_|wine'
echo "== The test suite"
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs"
