#!/usr/bin/env bash
# The desktop game's command line as a person meets it: --help, each argument error, no display,
# a missing resource folder, a screenshot path taken from the working folder, and a clean end on
# SIGINT and SIGTERM that stores the values through the background handler.
# Usage: command_line_test.sh TUMBLEWARD RESOURCES
set -uo pipefail
game=$(realpath "$1")
resources=$(realpath "$2")/
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/checks.sh"

# Runs the game with the given arguments in $work with no display; sets code, out and err.
run() {
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TUMBLEWARD_RESOURCES="${res-$resources}" \
    TUMBLEWARD_WRITABLE="$work/data/" TUMBLEWARD_SERVER_URL=http://127.0.0.1:1 timeout 60 "$game" "$@" \
    >"$work/out" 2>"$work/err")
  code=$?
  out=$(cat "$work/out")
  err=$(grep -v '^ALSA' "$work/err")
}
lines() { printf '%s\n' "$1" | grep -c .; }

run --help
check "--help prints the usage and succeeds" [ "$code" = 0 ]
check "--help's usage names every flag" bash -c '[[ $0 == usage:* && $0 == *--headless* && $0 == *--frames* && $0 == *--screenshot* ]]' "$out"

# Argument errors: one line on the error stream naming the fault, exit 2, nothing run.
while IFS='|' read -r args expected; do
  # shellcheck disable=SC2086
  run $args
  check "[$args] exits 2" [ "$code" = 2 ]
  check "[$args] says: $expected" bash -c '[[ $0 == *"$1"* ]]' "$err" "$expected"
  check "[$args] says it in one line" [ "$(lines "$err")" = 1 ]
  check "[$args] runs nothing" [ ! -e "$work/data" ]
done <<'EOF'
--headless --frames 0|--frames takes a whole number from 1, not "0"
--headless --frames -4|--frames takes a whole number from 1, not "-4"
--headless --frames 12x|--frames takes a whole number from 1, not "12x"
--headless --frames 99999999999|--frames takes a whole number from 1, not "99999999999"
--headless --frames|--frames takes a whole number from 1, not ""
--headless --screenshot|--screenshot takes the PNG file to write
--frames 10|--frames and --screenshot need --headless
--screenshot shot.png|--frames and --screenshot need --headless
--window|unknown argument "--window"
EOF

run
check "no display: exit 1" [ "$code" = 1 ]
check "no display: one line naming --headless" bash -c '[[ $0 == *"no display"*"--headless"* ]]' "$err"
check "no display: in one line" [ "$(lines "$err")" = 1 ]

res=$work/nowhere/ run --headless --frames 1
check "missing resource folder: exit 1" [ "$code" = 1 ]
check "missing resource folder: the line names the folder and TUMBLEWARD_RESOURCES" \
  bash -c '[[ $0 == *"$1"*"does not exist"*TUMBLEWARD_RESOURCES* ]]' "$err" "$work/nowhere/"
check "missing resource folder: in one line" [ "$(lines "$err")" = 1 ]
mkdir -p "$work/empty"
res=$work/empty/ run --headless --frames 1
check "resource folder without the tables: exit 1" [ "$code" = 1 ]
check "resource folder without the tables: says so" bash -c '[[ $0 == *"holds no Data/data_stage.json"* ]]' "$err"

mkdir -p "$work/shots"
(cd "$work/shots" && env -u DISPLAY TUMBLEWARD_RESOURCES="$resources" TUMBLEWARD_WRITABLE="$work/data/" \
  TUMBLEWARD_SERVER_URL=http://127.0.0.1:1 timeout 60 "$game" --headless --frames 2 --screenshot first.png \
  >/dev/null 2>&1)
check "a relative screenshot is written in the working folder" [ -s "$work/shots/first.png" ]
check "the plain run stores no time stamp (the background handler did not run)" \
  bash -c '! grep -aq USER_DATA_LASTPLAYTIME "$0/data/UserDefault.sqlite"' "$work"

# A signal ends the game at its next frame, through the background handler: exit 0, one log line,
# the time stamp stored.
for signal in INT TERM; do
  # The last run's log goes too: its line must not stand for this run's before this one has begun.
  rm -rf "$work/data" "$work/err"
  (cd "$work" && exec env --default-signal=INT -u DISPLAY TUMBLEWARD_RESOURCES="$resources" \
    TUMBLEWARD_WRITABLE="$work/data/" TUMBLEWARD_SERVER_URL=http://127.0.0.1:1 \
    "$game" --headless --frames 100000000 >/dev/null 2>"$work/err") &
  pid=$!
  for ((i = 0; i < 300; i++)); do
    grep -qs 'stand-in host: hideAd' "$work/err" && break
    sleep 0.1
  done
  kill -"$signal" "$pid"
  waited=0
  while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 200 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  wait "$pid"
  code=$?
  check "SIG$signal: the game ends by itself" [ "$waited" -lt 200 ]
  check "SIG$signal: exit 0" [ "$code" = 0 ]
  check "SIG$signal: says it stores and ends" grep -q "tumbleward: SIG$signal: storing and ending" "$work/err"
  check "SIG$signal: the time stamp is stored" grep -aq USER_DATA_LASTPLAYTIME "$work/data/UserDefault.sqlite"
done

finish command_line
