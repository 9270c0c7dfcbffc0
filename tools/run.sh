#!/usr/bin/env bash
# Builds the desktop game and the stand-in game server (installing first the Debian packages that
# building and running need), starts the server on loopback with its state in
# ${XDG_DATA_HOME:-~/.local/share}/tumbleward-server/, points the game at it and starts the game in
# the folder this was run from. SIGINT, SIGTERM or SIGHUP stop the game and then the server; when
# the game ends, the server stops. tools/run.sh --help gives the arguments.
#
# TUMBLEWARD_BINARIES=FOLDER runs the game and the server built in FOLDER (its desktop/ and
# server/) as they are, installing and building nothing.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
port=${TUMBLEWARD_SERVER_PORT:-8765}
state=${XDG_DATA_HOME:-${HOME:-/tmp}/.local/share}/tumbleward-server

usage() {
  cat <<EOF
usage: tools/run.sh [--headless [--frames N] [--screenshot FILE]] | --help
  (no flag)          the game in a window; needs a display (DISPLAY or WAYLAND_DISPLAY)
  --headless         draws without a display: N frames at 60 a second of game time, then ends
  --frames N         with --headless: how many frames, a whole number from 1 (default 120)
  --screenshot FILE  with --headless: saves the last frame as a PNG (a relative FILE is taken
                     from the folder tools/run.sh was run from)
  --help             this text
The stand-in server listens on 127.0.0.1:$port (TUMBLEWARD_SERVER_PORT); its record of requests
and the uploaded backups are kept in $state/. README.md lists the settings.
EOF
}

fail() {
  echo "run.sh: $*" >&2
  exit 2
}

# The arguments first: --help, an error or a missing display stop here, before anything is built.
headless=0
frames_or_shot=0
args=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
  --help | -h)
    usage
    exit 0
    ;;
  --headless) headless=1 ;;
  --frames)
    [[ ${2-} =~ ^[0-9]{1,9}$ && 10#${2} -ge 1 ]] || fail "--frames takes a whole number from 1, not \"${2-}\""
    frames_or_shot=1
    shift
    ;;
  --screenshot)
    [ -n "${2-}" ] || fail "--screenshot takes the PNG file to write"
    frames_or_shot=1
    shift
    ;;
  *) fail "unknown argument \"$1\" (tools/run.sh --help shows the usage)" ;;
  esac
  shift
done
if [ "$headless" = 0 ] && [ "$frames_or_shot" = 1 ]; then
  fail "--frames and --screenshot need --headless: a window runs until it is closed"
fi
if [ "$headless" = 0 ] && [ -z "${DISPLAY-}" ] && [ -z "${WAYLAND_DISPLAY-}" ] && [ -z "${SDL_VIDEODRIVER-}" ]; then
  echo "run.sh: no display to open the game's window on (DISPLAY and WAYLAND_DISPLAY are unset);" \
    "use tools/run.sh --headless to draw frames without one" >&2
  exit 1
fi

if [ -n "${TUMBLEWARD_BINARIES-}" ]; then
  built=$(cd "$TUMBLEWARD_BINARIES" && pwd)
else
  built=$repo/build/game
  bash "$repo/tools/setup.sh"
  # Configured once; later builds re-run CMake by themselves when a build file changes.
  if [ ! -f "$built/build.ninja" ]; then
    cmake --log-level=WARNING -S "$repo" -B "$built" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTW_SANITIZE=OFF -DTW_TESTS=OFF -DTW_BENCH=OFF
  fi
  cmake --build "$built" --target tumbleward tumbleward-server
fi

# Each of the two runs in a process group of its own, so that a stop reaches all of it and a
# Ctrl-C in the terminal reaches only this script, which stops the game first and the server last.
game_pid=
server_pid=

running() { # pid: true while the process is there and not yet a zombie
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

stop_group() { # pid name: SIGTERM to its group; after 10 s SIGKILL; then whatever is left of it
  local pid=$1 i
  # Just after its start the group may not be made yet: then the process itself.
  kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
  for ((i = 0; i < 100; i++)); do
    running "$pid" || break
    sleep 0.1
  done
  if running "$pid"; then
    echo "run.sh: $2 did not stop within 10 s; killing it" >&2
  fi
  # Until it is reaped the group's id is still its own.
  kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

stop_all() {
  if [ -n "$game_pid" ]; then
    stop_group "$game_pid" "the game"
    game_pid=
  fi
  if [ -n "$server_pid" ]; then
    stop_group "$server_pid" "the stand-in server"
    server_pid=
  fi
}

on_signal() {
  set +e
  trap '' INT TERM HUP
  stop_all
  exit $((128 + $1))
}
trap 'on_signal 1' HUP
trap 'on_signal 2' INT
trap 'on_signal 15' TERM
trap 'set +e; stop_all' EXIT

mkdir -p "$state/backups"
answers() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }
# A port that answers already is another program's: the server then refuses it and says so.
taken=0
if answers; then taken=1; fi
setsid "$built/server/tumbleward-server" --bind 127.0.0.1 --port "$port" \
  --database "$state/requests.sqlite" --backup-dir "$state/backups" &
server_pid=$!
# Wait (5 s at most) until the server listens.
listening=0
for ((i = 0; i < 100; i++)); do
  if ! running "$server_pid"; then
    wait "$server_pid" 2>/dev/null || true
    server_pid=
    echo "run.sh: the stand-in server did not start (its line above says why)" >&2
    exit 1
  fi
  if [ "$taken" = 0 ] && answers; then
    listening=1
    break
  fi
  sleep 0.05
done
if [ "$listening" = 0 ]; then
  echo "run.sh: the stand-in server has not answered on 127.0.0.1:$port within 5 s;" \
    "starting the game anyway (it retries what it sends)" >&2
fi

export TUMBLEWARD_SERVER_URL="http://127.0.0.1:$port"
export TUMBLEWARD_PICTURE_URL="http://127.0.0.1:$port"
export TUMBLEWARD_RESOURCES="${TUMBLEWARD_RESOURCES:-$repo/resources/}"
setsid "$built/desktop/tumbleward" "${args[@]}" &
game_pid=$!
code=0
wait "$game_pid" || code=$?
game_pid=
stop_all
exit "$code"
