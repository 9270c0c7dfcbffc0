#!/usr/bin/env bash
# Installs what is missing, checks the format, builds the test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer and with warnings as errors, runs the extra suites of tools/test.d/
# (what those sanitizers cannot run: the JVM tests, the engine tests on the allocator that ships,
# the ThreadSanitizer builds), then every test with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --test
bash tools/format.sh --check
jobs=${TW_JOBS:-$(nproc)}
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=ON -DTW_BENCH=ON -DTW_WERROR=ON
cmake --build build/test -j "$jobs"
for extra in tools/test.d/*.sh; do
  echo "== $extra"
  bash "$extra"
done
echo "== ctest (AddressSanitizer and UndefinedBehaviorSanitizer)"
ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 600
