#!/usr/bin/env bash
# Builds the fuzz targets of every reader of outside data with clang's libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for a while on its committed seeds plus fresh inputs.
#
#   tests/fuzz/run.sh [--seconds N] [--jobs N] [--build DIR] [TARGET...]
#
#   --seconds N   how long each target runs (default 60; ./test uses a few seconds)
#   --jobs N      targets run side by side (default 4)
#   --build DIR   the Release build whose libraries the targets link (default build; configured and
#                 built here when missing). The fuzz build itself goes to DIR-fuzz.
#   TARGET        run only these (names as in tests/fuzz/targets, e.g. level_record)
#
# The reader sources and the targets are compiled by clang with the sanitizers and the fuzzer's
# coverage hooks; the rest of the game (engine, scenes) is linked from the gcc build, uninstrumented,
# so that only the code that reads outside data pays for the instrumentation. New inputs that reach new
# code go to DIR-fuzz/corpus/<target>; a crash, a leak or a hang stops the run with its input in
# DIR-fuzz/crashes/<target>/ and the script fails. Replay one with: DIR-fuzz/fuzz_<target> FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/tests/fuzz
seconds=60
jobs=4
build=$root/build
wanted=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$(cd "$2" 2>/dev/null && pwd || echo "$2"); shift 2 ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    -*) echo "fuzz: unknown option $1" >&2; exit 2 ;;
    *) wanted+=("$1"); shift ;;
  esac
done
out=$build-fuzz

# libFuzzer comes with clang's runtime libraries (Debian: clang and libclang-rt-dev).
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! command -v clang++ >/dev/null 2>&1 || ! command -v ninja >/dev/null 2>&1 ||
   ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1; then
  echo "fuzz: skipped: clang++ with libFuzzer not found (scripts/setup.sh installs clang and libclang-rt-dev)"
  exit 0
fi

# Each line of `targets`: name, the harness, then the reader sources compiled with instrumentation.
declare -A harness sources maxlen
names=()
while read -r name file rest; do
  case $name in ''|'#'*) continue ;; esac
  names+=("$name")
  harness[$name]=$file
  sources[$name]=""
  maxlen[$name]=8192
  for field in $rest; do
    case $field in
      max_len=*) maxlen[$name]=${field#max_len=} ;;
      *) sources[$name]+=" $field" ;;
    esac
  done
done <"$here/targets"
if [ ${#wanted[@]} -gt 0 ]; then
  for w in "${wanted[@]}"; do
    [ -n "${harness[$w]:-}" ] || { echo "fuzz: no target $w (see $here/targets)" >&2; exit 2; }
  done
  names=("${wanted[@]}")
fi

libs=(gm_features gm_ui gm_services gm_rules gm_engine)
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target "${libs[@]}" >/dev/null

# A small ninja file, so that a second run only compiles what changed.
mkdir -p "$out/obj"
cflags="-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined"
cflags+=" -fno-sanitize-recover=undefined -I$root/src -I$here -DGM_ASSET_DIR=\\\"$root/assets\\\""
cflags+=" -DGM_SOURCE_DIR=\\\"$root\\\" $(pkg-config --cflags sdl2 SDL2_ttf fontconfig nlohmann_json fmt stb)"
archives=""
for l in "${libs[@]}"; do archives+=" $build/lib$l.a"; done
linklibs="$archives"
linklibs+=" $(pkg-config --libs sdl2 SDL2_ttf SDL2_image SDL2_mixer fontconfig sndfile fmt stb)"
linklibs+=" -lsqlite3 -lcrypto -lcurl -ldl -lpthread"
{
  echo "rule cxx"
  echo "  command = clang++ $cflags -MD -MF \$out.d -c \$in -o \$out"
  echo "  depfile = \$out.d"
  echo "  deps = gcc"
  echo "  description = clang++ \$in"
  echo "rule link"
  echo "  command = clang++ -fsanitize=fuzzer,address,undefined \$in $linklibs -o \$out"
  echo "  description = link \$out"
  declare -A seen
  for name in "${names[@]}"; do
    objs=""
    for src in "${harness[$name]}" ${sources[$name]}; do
      obj=$out/obj/${src//\//_}.o
      objs+=" $obj"
      if [ -z "${seen[$obj]:-}" ]; then
        seen[$obj]=1
        echo "build $obj: cxx $root/$src"
      fi
    done
    echo "build $out/fuzz_$name: link$objs |$archives"
  done
} >"$out/build.ninja.new"
mv "$out/build.ninja.new" "$out/build.ninja"
ninja -C "$out" -j "$(nproc)" >/dev/null || { ninja -C "$out" -j 1 | tail -40; exit 1; }

# Each target: the committed seeds are read, new finds go to the work corpus, crashes to crashes/.
status=0
run_one() {
  local name=$1 work=$out/corpus/$1 crashes=$out/crashes/$1/
  mkdir -p "$work" "$crashes"
  if "$out/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="${maxlen[$name]}" \
       -artifact_prefix="$crashes" -print_final_stats=1 "$work" "$here/corpus/$name" >"$out/$name.log" 2>&1; then
    echo "fuzz: $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name.log" | grep -o '[0-9]*$') runs, no fault"
  else
    echo "fuzz: $name: FAILED (input and log in $crashes, $out/$name.log)"
    grep -E -A12 '^==[0-9]+==ERROR|runtime error|uncaught exception|deadly signal|Timeout|out-of-memory' \
      "$out/$name.log" | head -40
    return 1
  fi
}
running=0
for name in "${names[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
