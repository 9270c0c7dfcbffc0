#!/usr/bin/env bash
# Installs what is missing, builds the desktop game and starts it (extra arguments go to the game,
# e.g. --headless --frames 120 --screenshot out.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/game -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=OFF -DTW_TESTS=OFF -DTW_BENCH=OFF >/dev/null
cmake --build build/game --target tumbleward
exec build/game/host/tumbleward "$@"
