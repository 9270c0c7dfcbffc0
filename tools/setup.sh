#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing: what building and running
# the game and the stand-in server need (tools/run.sh), and with --test also what the tests need
# (tools/test.sh: the JDK of the JVM tests, GoogleTest, Google Benchmark, clang-format, the font
# of the drawing tests, the SQLite shell). Runs as root, or through sudo when it is available.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libjsoncpp-dev
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libegl1-mesa-dev libgl1-mesa-dri libgbm-dev
  libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev
  libcairo2-dev librsvg2-dev libmp3lame-dev libasound2-dev
  libpugixml-dev
  libcurl4-openssl-dev
  libcpp-httplib-dev libssl-dev
  libsqlite3-dev
)
test_packages=(
  git clang-format
  default-jdk-headless
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core sqlite3
)
case "${1:-}" in
"") ;;
--test) packages+=("${test_packages[@]}") ;;
*)
  echo "usage: tools/setup.sh [--test]" >&2
  exit 2
  ;;
esac

# One query for every package: the ones installed print "install ok installed".
mapfile -t installed < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$2 == "install" && $3 == "ok" && $4 == "installed" { print $1 }')
missing=()
for p in "${packages[@]}"; do
  found=0
  for q in "${installed[@]}"; do
    if [ "$p" = "$q" ]; then
      found=1
      break
    fi
  done
  [ "$found" = 1 ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "setup: missing packages (${missing[*]}) and neither root nor sudo" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
