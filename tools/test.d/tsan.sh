#!/usr/bin/env bash
# The cross-thread tests under ThreadSanitizer, which cannot share a build with AddressSanitizer,
# in build/tsan. One row per run: the test executable and its GoogleTest filter. Each pattern of a
# filter must match a test, or the run fails: a renamed suite cannot silently run nothing.
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=(
  # The key-value store, the main-thread queue and the log.
  "tests/engine/engine_tests  KeyValueStoreTest.*:Core/DamagedStoreTest.*:MainQueueTest.*:LogTest.*"
  # Textures decoded on the loader thread and uploaded on the main thread; SDL2_mixer's audio thread.
  "tests/engine/engine_tests  TextureUploadTest.*:SdlMixerAudioTest.*:ImageDecoderTest.*:NodeDrawingTest.*"
  # The HTTP client's workers and the texture loader, which post their replies to the main queue
  # (the client's tests with a half-second transfer limit are too tight for this build: ctest runs them).
  "tests/engine/engine_tests  HttpClientTest.ManyRequestsAtOnceEachGetExactlyOneReply:HttpClientTest.ShutdownStopsTransfersAndNoCallbackRunsAfterIt:HttpClientTest.AReplyOverTheSizeLimitFailsItsTransfer:HttpClientTest.RequestWithoutCallbackIsSentAndItsReplyDropped:TextureCacheAsyncTest.*"
  # The stand-in game server, 50 clients at once among them.
  "tests/server/server_tests  *"
  # The host bridge's native entry points called from other threads.
  "tests/Classes/game_tests  BridgeThreadsTest.*:JniAndroidTest.*:JniEntryPointsTest.*"
  # The game ended while transfers and host answers are in flight.
  "tests/Classes/game_tests  ShutdownRaceTest.*"
  # The stand-in host's answer thread.
  "tests/desktop/desktop_tests  StandInHostTest.*:BridgeRoundTripTest.*"
)

jobs=${TW_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=OFF -DTW_TSAN=ON -DTW_BENCH=OFF
targets=()
for run in "${runs[@]}"; do
  read -r exe _ <<<"$run"
  targets+=("$(basename "$exe")")
done
cmake --build build/tsan -j "$jobs" --target $(printf '%s\n' "${targets[@]}" | sort -u)

# Reports from inside the Debian cpp-httplib (built without ThreadSanitizer) are not about this code.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan/server.supp"
for run in "${runs[@]}"; do
  read -r exe filter <<<"$run"
  IFS=: read -r -a patterns <<<"$filter"
  for pattern in "${patterns[@]}"; do
    matched=$("build/tsan/$exe" --gtest_list_tests --gtest_filter="$pattern" | grep -c '^  ' || true)
    if [ "$matched" -eq 0 ]; then
      echo "tsan: the pattern '$pattern' of $exe matches no test" >&2
      exit 1
    fi
  done
  count=$("build/tsan/$exe" --gtest_list_tests --gtest_filter="$filter" | grep -c '^  ')
  echo "== ThreadSanitizer: $exe ($count tests) $filter"
  "build/tsan/$exe" --gtest_filter="$filter" --gtest_brief=1
done
