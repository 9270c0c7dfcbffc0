#!/usr/bin/env bash
# The game at rest in a window: its resident memory on the logo screen, then the processor time it
# takes while the update prompt waits for an answer (the stand-in server announces a version other
# than the game's). Runs under an X server: DISPLAY if set, else a private Xvfb.
#
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS]   (default build/rel, 30 s of sampling)
#
# Prints "logo_rss_mib" (with its "logo_rss_file_mib" and "logo_rss_anon_mib" parts),
# "prompt_rss_mib" and "prompt_cpu_percent" (of one core, over the sampled seconds; user plus
# system time of the game's process from /proc).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build/rel}" && pwd)
seconds=${2:-30}
port=${TUMBLEWARD_SERVER_PORT:-18765}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY-}" ]; then
  display=:$((90 + RANDOM % 400))
  Xvfb "$display" -screen 0 1280x1280x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  export DISPLAY=$display
  for ((i = 0; i < 50; i++)); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
fi

"$build/server/tumbleward-server" --bind 127.0.0.1 --port "$port" --database "$work/server.sqlite" \
  --backup-dir "$work/backups" --version-text 99.0.0 >"$work/server.log" 2>&1 &
pids+=($!)
sleep 0.5

ticks=$(getconf CLK_TCK)
cpu() { # pid: user + system clock ticks
  local stat fields
  read -r stat <"/proc/$1/stat"
  read -r -a fields <<<"${stat##*) }"
  echo $((fields[11] + fields[12]))
}
rss() { awk -v f="${2:-VmRSS}:" '$1 == f { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

cd "$repo"
TUMBLEWARD_SERVER_URL="http://127.0.0.1:$port" TUMBLEWARD_PICTURE_URL="http://127.0.0.1:$port" \
  TUMBLEWARD_WRITABLE="$work/writable" TUMBLEWARD_GAME_VERSION=1.0.0 \
  "$build/desktop/tumbleward" >"$work/game.log" 2>&1 &
game=$!
pids+=("$game")
sleep 1.5
echo "logo_rss_mib $(rss "$game")"
# Of which pages of mapped files (the GL driver and its compiler above all, shared with every
# process that maps them) and the process's own (heap, textures, frame buffers).
echo "logo_rss_file_mib $(rss "$game" RssFile)"
echo "logo_rss_anon_mib $(rss "$game" RssAnon)"
# The logos take about 3 s; the prompt then opens.
sleep 6
start=$(cpu "$game")
t0=$(date +%s.%N)
sleep "$seconds"
end=$(cpu "$game")
t1=$(date +%s.%N)
echo "prompt_rss_mib $(rss "$game")"
awk -v d=$((end - start)) -v hz="$ticks" -v a="$t0" -v b="$t1" \
  'BEGIN { printf "prompt_cpu_percent %.1f\n", 100 * d / hz / (b - a) }'
