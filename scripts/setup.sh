#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need; quick when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libsndfile1-dev libstb-dev
  libsqlite3-dev libssl-dev libcurl4-openssl-dev nlohmann-json3-dev libfmt-dev libcli11-dev
  libfontconfig-dev fonts-noto-cjk
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libvorbis-dev
  libcpp-httplib-dev
  openjdk-17-jdk-headless
  xvfb xauth
  clang libclang-rt-dev
  desktop-file-utils appstream lintian
  # the message catalogues: scripts/update-po.py and its check (msgmerge, msgcat), msgfmt --check
  gettext
  # bench/window_vs_peer.sh only: it drives the pointer and runs sgt-netslide as the window's peer
  xdotool sgt-puzzles
  # the window test in ./test only: a real window manager, whose frame the window must fit with, and
  # the X tools that read the window's place and frame
  openbox x11-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
