#!/usr/bin/env bash
# The host seam's JNI backend against a real JVM, built without the sanitizers (a JVM does not
# run under them) in build/plain, which plain.sh shares.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${TW_JOBS:-$(nproc)}
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=OFF -DTW_TSAN=OFF -DTW_BENCH=OFF
cmake --build build/plain -j "$jobs" --target jni_tests
ctest --test-dir build/plain --output-on-failure -R '^jni_tests$' --timeout 300
