#!/usr/bin/env bash
# The pixel side's cross-thread tests under ThreadSanitizer: textures decoded on the loader thread
# and uploaded on the main thread, and the SDL2_mixer backend on its audio thread (dummy driver).
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=OFF -DTW_TSAN=ON -DTW_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target engine_tests
TSAN_OPTIONS="halt_on_error=1" build/tsan/tests/engine_tests \
  --gtest_filter='TextureUploadTest.*:SdlMixerAudioTest.*:ImageDecoderTest.*:NodeDrawingTest.*'
