#!/bin/sh
# Builds the ad module's libFuzzer targets with clang (ad sources instrumented, the engine taken from a
# gcc build) and runs each for a while. Usage: tests/ads/fuzz/run.sh [BUILD_DIR] [SECONDS]
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build}
seconds=${2:-120}
out=$build/ads-fuzz
mkdir -p "$out"
libs="$(pkg-config --libs sdl2 SDL2_ttf SDL2_image SDL2_mixer fontconfig sndfile) -lsqlite3 -lfmt -lpthread"
for target in Report Record; do
  # shellcheck disable=SC2086
  clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I"$root/src" -DGM_ASSET_DIR="\"$root/assets\"" \
    -DGM_SOURCE_DIR="\"$root\"" "$root/tests/ads/fuzz/${target}Fuzz.cpp" "$root"/src/ads/*.cpp \
    "$build/libgm_engine.a" $libs -o "$out/fuzz_$target"
  mkdir -p "$out/corpus_$target"
done
cp "$root"/assets/Ad/Init/*/*.json "$out/corpus_Record/" 2>/dev/null || true
printf '{"type":"30","param":"8","msg":""}' > "$out/corpus_Report/close"
printf '{"type":"40","param":"7"}' > "$out/corpus_Report/reward"
for target in Report Record; do
  "$out/fuzz_$target" -max_total_time="$seconds" "$out/corpus_$target"
done
