#!/usr/bin/env bash
# tools/run.sh as a person meets it, on the binaries of a build folder (TUMBLEWARD_BINARIES):
# --help and the argument errors at once, no display, a screenshot path taken from the caller's
# folder, a SIGTERM that stops the game and then the server and leaves no process, a server that
# does not answer, and a port that is already taken.
# Usage: run_sh_test.sh REPOSITORY BUILD_FOLDER
set -uo pipefail
repo=$(realpath "$1")
build=$(realpath "$2")
run_sh=$repo/tools/run.sh
work=$(mktemp -d)
helper_pids=()
cleanup() {
  for pid in "${helper_pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/../support/checks.sh"
answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# A port that nothing answers on, below the range the system hands out to sockets bound to port 0
# (the other tests' servers).
free_port() {
  local p
  for ((p = 20000 + RANDOM % 12000; ; p++)); do
    answers "$p" || break
  done
  echo "$p"
}
# Every process below pid (children, theirs, ...).
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1"); do
    echo "$child"
    descendants "$child"
  done
}

export XDG_DATA_HOME=$work/xdg TUMBLEWARD_WRITABLE=$work/data/ TUMBLEWARD_BINARIES=$build
# Runs run.sh in $work/caller with no display; sets code, out and err.
run() {
  mkdir -p "$work/caller"
  (cd "$work/caller" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TUMBLEWARD_SERVER_PORT="${port-8765}" \
    timeout 120 bash "$run_sh" "$@" >"$work/out" 2>"$work/err")
  code=$?
  out=$(cat "$work/out")
  err=$(grep -v '^ALSA' "$work/err")
}

# ---- At once: nothing is built, no server started, no state made ----
run --help
check "--help succeeds" [ "$code" = 0 ]
check "--help prints the usage" contains "$out" "usage: tools/run.sh"
check "--help says where the server's state is kept" contains "$out" "tumbleward-server/"
while IFS='|' read -r args expected; do
  # shellcheck disable=SC2086
  run $args
  check "[$args] exits 2" [ "$code" = 2 ]
  check "[$args] says: $expected" contains "$err" "$expected"
  check "[$args] in one line" [ "$(printf '%s\n' "$err" | grep -c .)" = 1 ]
done <<'EOF'
--headless --frames 0|run.sh: --frames takes a whole number from 1, not "0"
--headless --frames many|run.sh: --frames takes a whole number from 1, not "many"
--headless --frames|run.sh: --frames takes a whole number from 1, not ""
--headless --screenshot|run.sh: --screenshot takes the PNG file to write
--frames 10|run.sh: --frames and --screenshot need --headless
--screenshot a.png|run.sh: --frames and --screenshot need --headless
--fullscreen|run.sh: unknown argument "--fullscreen"
EOF
run
check "no display: exit 1" [ "$code" = 1 ]
check "no display: one line naming --headless" contains "$err" "no display to open the game's window on"
check "no display: the line names --headless" contains "$err" "tools/run.sh --headless"
check "nothing ran: no server state" [ ! -e "$work/xdg/tumbleward-server" ]

# Runs run.sh on a free port; another test may take the port first, and then a next one is tried.
run_on_free_port() {
  for ((attempt = 0; attempt < 5; attempt++)); do
    port=$(free_port)
    run "$@"
    contains "$err" "is already taken" || return 0
  done
}

# ---- A headless run: the screenshot lands in the caller's folder; the server counts this run ----
run_on_free_port --headless --frames 3 --screenshot shot.png
check "headless run: exit 0" [ "$code" = 0 ]
check "headless run: the screenshot is in the caller's folder" [ -s "$work/caller/shot.png" ]
check "headless run: the server listened on its port" contains "$out" "listening on http://127.0.0.1:$port"
check "headless run: the server counts this run's requests" contains "$out" "request"
check "headless run: the server's state is where the usage says" [ -s "$work/xdg/tumbleward-server/requests.sqlite" ]
first=$(printf '%s\n' "$out" | grep -o 'stopped after [0-9]* request')
run --headless --frames 3
check "a second run counts only its own requests" [ "$(printf '%s\n' "$out" | grep -o 'stopped after [0-9]* request')" = "$first" ]

# ---- SIGTERM: the game stops first (storing its values), then the server; nothing is left ----
port=$(free_port)
# The last run's log goes too: its line must not stand for this run's before this one has begun.
rm -rf "$work/data" "$work/err"
(cd "$work/caller" && exec env -u DISPLAY TUMBLEWARD_SERVER_PORT="$port" bash "$run_sh" --headless \
  --frames 100000000 >"$work/err" 2>&1) &
runner=$!
helper_pids+=("$runner")
for ((i = 0; i < 600; i++)); do
  grep -qs 'stand-in host: hideAd' "$work/err" && break
  sleep 0.1
done
left=$(descendants "$runner")
check "SIGTERM: the game and the server were running" [ "$(printf '%s\n' "$left" | grep -c .)" -ge 2 ]
kill -TERM "$runner"
for ((i = 0; i < 300; i++)); do
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.1
done
wait "$runner"
code=$?
check "SIGTERM: run.sh ends with 143" [ "$code" = 143 ]
alive=()
for pid in $left; do
  if kill -0 "$pid" 2>/dev/null; then alive+=("$pid"); fi
done
check "SIGTERM: no process is left (${alive[*]-})" [ ${#alive[@]} = 0 ]
check "SIGTERM: the game stored its values and ended" grep -q "tumbleward: SIGTERM: storing and ending" "$work/err"
check "SIGTERM: the server stopped after the game" bash -c \
  'g=$(grep -n "storing and ending" "$0" | cut -d: -f1); s=$(grep -n "tumbleward-server: stopped" "$0" | cut -d: -f1)
   [ -n "$g" ] && [ -n "$s" ] && [ "$g" -lt "$s" ]' "$work/err"
check "SIGTERM: the time stamp is stored" grep -aq USER_DATA_LASTPLAYTIME "$work/data/UserDefault.sqlite"
check "SIGTERM: the port is free again" bash -c '! (exec 3<>"/dev/tcp/127.0.0.1/$0") 2>/dev/null' "$port"

# ---- A server that never answers: run.sh says so and starts the game anyway ----
mkdir -p "$work/fake/server" "$work/fake/desktop"
printf '#!/bin/sh\necho $$ >"%s"\nexec sleep 600\n' "$work/fake.pid" >"$work/fake/server/tumbleward-server"
chmod +x "$work/fake/server/tumbleward-server"
ln -s "$build/desktop/tumbleward" "$work/fake/desktop/tumbleward"
port=$(free_port)
TUMBLEWARD_BINARIES=$work/fake run --headless --frames 2
check "silent server: the game still ran" [ "$code" = 0 ]
check "silent server: run.sh says the server has not answered" \
  contains "$err" "run.sh: the stand-in server has not answered on 127.0.0.1:$port within 5 s; starting the game anyway"
check "silent server: it is stopped too" bash -c '! kill -0 "$(cat "$0")" 2>/dev/null' "$work/fake.pid"

# ---- A port already taken: the server refuses it, and run.sh stops ----
port=$(free_port)
"$build/server/tumbleward-server" --port "$port" --database "$work/other.sqlite" --backup-dir "$work/other" \
  >/dev/null 2>&1 &
other=$!
helper_pids+=("$other")
for ((i = 0; i < 100; i++)); do
  answers "$port" && break
  sleep 0.05
done
run --headless --frames 2
check "taken port: run.sh fails" [ "$code" = 1 ]
check "taken port: the server says the port is taken" contains "$err" "tumbleward-server: port $port on 127.0.0.1 is already taken"
check "taken port: run.sh says the server did not start" contains "$err" "run.sh: the stand-in server did not start"
check "taken port: the game did not start" bash -c '! grep -q "stand-in host" "$0"' "$work/err"
kill -TERM "$other"
wait "$other"

finish run_sh
