#!/usr/bin/env bash
# The host bridge's native entry points called from other threads, and the stand-in host's answer
# thread, under ThreadSanitizer (which cannot share a build with AddressSanitizer), in build/tsan.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=OFF -DTW_TSAN=ON -DTW_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target game_tests host_tests
# Reports from inside the Debian cpp-httplib (built without ThreadSanitizer) are not about this code.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan/server.supp"
build/tsan/tests/game_tests --gtest_filter='BridgeThreadsTest.*:JniAndroidTest.*:JniEntryPointsTest.*'
build/tsan/host_tests --gtest_filter='StandInHostTest.*:BridgeRoundTripTest.*'
