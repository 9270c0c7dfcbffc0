#!/usr/bin/env bash
# The engine core's cross-thread tests (key-value store, main-thread queue, log) under
# ThreadSanitizer, which cannot be combined with the AddressSanitizer build, in its own build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=OFF -DTW_TSAN=ON -DTW_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target engine_tests
TSAN_OPTIONS="halt_on_error=1" build/tsan/tests/engine_tests \
  --gtest_filter='KeyValueStoreTest.*:Core/DamagedStoreTest.*:MainQueueTest.*:LogTest.*'
