#!/usr/bin/env bash
# The stand-in game server's tests (50 clients at once among them) under ThreadSanitizer, in the
# ThreadSanitizer build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=OFF -DTW_TSAN=ON -DTW_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target server_tests
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tools/tsan/server.supp" build/tsan/server_tests
