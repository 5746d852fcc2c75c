#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need.
# As root it runs apt-get for whatever is missing; otherwise it prints the command.
# `install-deps.sh fuzz` installs the fuzzing compiler (clang, libFuzzer) instead.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkgconf ccache
  desktop-file-utils
  libsdl2-dev libsdl2-ttf-dev
  libgl-dev libegl-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libfreetype-dev fonts-vlgothic
  libgtest-dev libgmock-dev
  libx11-dev xvfb xauth xdotool x11-apps imagemagick openbox
)
if [ "${1:-}" = "fuzz" ]; then
  packages=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}"
  echo "Install them with:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi
