#!/usr/bin/env bash
# The engine's tests once more, built without the sanitizers in build/plain (the build the JVM
# tests use too): under AddressSanitizer the frame loops' record pool (eng/record_pool.h) is
# swapped for the plain heap, so this run is the one that tests the allocator that ships.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${TW_JOBS:-$(nproc)}
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=OFF -DTW_TSAN=OFF -DTW_BENCH=OFF
cmake --build build/plain -j "$jobs" --target engine_tests
build/plain/tests/engine/engine_tests --gtest_brief=1
