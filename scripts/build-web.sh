#!/usr/bin/env bash
# Builds the browser build into build-web/site/ (index.html beside the .wasm): the libraries first, once
# (scripts/setup-web.sh), then the game with emscripten. Prints the site's folder on its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$("$root/scripts/setup-web.sh" | tail -n 1)
# emscripten's JavaScript optimiser finds Debian's acorn there.
export NODE_PATH=/usr/share/nodejs
build="$root/build-web"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/web/toolchain.cmake" \
  -DGM_WEB_PREFIX="$prefix" -DGM_BUILD_TESTS=OFF -DGM_BUILD_BENCH=OFF >/dev/null
# Other builds share the machine: six jobs at most.
cmake --build "$build" -j "${GM_WEB_JOBS:-6}" >&2
echo "$build/site"
