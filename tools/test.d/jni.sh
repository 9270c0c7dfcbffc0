#!/usr/bin/env bash
# The host seam's JNI backend against a real JVM, built without the sanitizers (a JVM does not
# run under them) in its own build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${TW_JOBS:-$(nproc)}
cmake -S . -B build/jni -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=OFF -DTW_TSAN=OFF -DTW_BENCH=OFF
cmake --build build/jni -j "$jobs" --target jni_tests
ctest --test-dir build/jni --output-on-failure -R '^jni_tests$' --timeout 300
