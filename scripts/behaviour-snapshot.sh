#!/usr/bin/env bash
# Writes what a change that must not alter behaviour is compared by: headless screenshots of every scene
# at two sizes, the autoplay lines of all levels of both modes, and the ad log of a 60-level run on every
# channel (simulated host). Two builds' folders are then compared with `diff -r` (or cmp file by file).
#   scripts/behaviour-snapshot.sh BUILD_DIR OUT_DIR      e.g. build /tmp/snap-before
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2
mkdir -p "$out"
game="$build/glide-marble"
run() {
  local data
  data=$(mktemp -d)
  "$game" --headless --data-dir "$data" "$@" || true
  rm -rf "$data"
}
for scene in 0 1 2 3 4 9; do
  for size in 1080x1920 540x960; do
    run --scene "$scene" --frames 90 --size "$size" --screenshot "$out/scene${scene}_$size.png" \
      >"$out/scene${scene}_$size.out" 2>&1 &
  done
done
wait
# The modes and channels as the command line lists them.
modes=$("$game" --help | sed -n 's/.*--mode TEXT:{\([^}]*\)}.*/\1/p' | tr ',' ' ')
channels=$("$game" --help | sed -n 's/.*--channel TEXT:{\([^}]*\)}.*/\1/p' | tr ',' ' ')
for mode in $modes; do
  run --autoplay 240 --mode "$mode" >"$out/autoplay_$mode.txt" 2>&1 &
done
for channel in $channels; do
  run --autoplay 60 --mode Classic --channel "$channel" --ad-host simulated --ad-log "$out/ads_$channel.log" \
    >"$out/ads_$channel.out" 2>&1 &
done
wait
echo "snapshot in $out: $(ls "$out" | wc -l) files"
