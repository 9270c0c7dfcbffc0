#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, only those missing.
# Runs as root, or through sudo when it is available.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  libjsoncpp-dev
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libegl1-mesa-dev libgl1-mesa-dri libgbm-dev
  libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev
  libcairo2-dev librsvg2-dev libmp3lame-dev libasound2-dev
  libpugixml-dev
  libcurl4-openssl-dev
  libcpp-httplib-dev libssl-dev
  libsqlite3-dev sqlite3
  default-jdk-headless
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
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
