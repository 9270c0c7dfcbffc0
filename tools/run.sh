#!/usr/bin/env bash
# Installs what is missing, builds the desktop game and the stand-in game server, starts the
# server on loopback, points the game at it and starts the game; the server stops when the game
# ends. Extra arguments go to the game (e.g. --headless --frames 120 --screenshot out.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/game -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=OFF -DTW_TESTS=OFF -DTW_BENCH=OFF >/dev/null
cmake --build build/game --target tumbleward tumbleward-server

port=${TUMBLEWARD_SERVER_PORT:-8765}
state=${XDG_DATA_HOME:-${HOME:-/tmp}/.local/share}/tumbleward-server
mkdir -p "$state/backups"
build/game/server/tumbleward-server --bind 127.0.0.1 --port "$port" \
  --database "$state/requests.sqlite" --backup-dir "$state/backups" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
# Wait (bounded) until the server listens.
for _ in $(seq 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
  kill -0 "$server_pid" 2>/dev/null || { echo "tumbleward-server did not start" >&2; exit 1; }
  sleep 0.05
done

export TUMBLEWARD_SERVER_URL="http://127.0.0.1:$port"
export TUMBLEWARD_PICTURE_URL="http://127.0.0.1:$port"
export TUMBLEWARD_RESOURCES="${TUMBLEWARD_RESOURCES:-$PWD/resources/}"
build/game/desktop/tumbleward "$@"
