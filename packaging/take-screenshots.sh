#!/usr/bin/env bash
# Takes the AppStream screenshots headless with a fresh data folder: packaging/screenshots/*.png.
# Usage: packaging/take-screenshots.sh [build dir]   (upload them to <homepage>/screenshots/)
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build}/glide-marble"
out=packaging/screenshots
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Some progress first, so the level list shows won levels and their stars.
"$game" --headless --data-dir "$data" --autoplay 8 --mode Classic >/dev/null
"$game" --headless --data-dir "$data" --size 540x960 --scene 3 --frames 90 --screenshot "$out/game.png"
"$game" --headless --data-dir "$data" --size 540x960 --scene 2 --frames 90 --screenshot "$out/levels.png"
