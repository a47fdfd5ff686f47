#!/usr/bin/env bash
# Builds the browser build's libraries with emscripten from Debian's unpacked source packages into one
# prefix: build-deps.sh SOURCES PREFIX. Each library is built once; its stamp names the recipe it was
# built with, so a changed recipe rebuilds that library only.
set -euo pipefail
src=$1
prefix=$2
jobs=${GM_WEB_JOBS:-6}
work="$prefix/.build"
mkdir -p "$prefix/include" "$prefix/lib" "$work"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
export PKG_CONFIG_PATH=
# emscripten's JavaScript optimiser finds Debian's acorn there.
export NODE_PATH=/usr/share/nodejs
# try_run programs run in node (emcmake would hand node a flag node 20 refuses).
# Node 20 also needs its own fetch off for the generated loader to read the .wasm from a file.
emulator="$(command -v node);--no-experimental-fetch"
here=$(cd "$(dirname "$0")" && pwd)

tree() { # the unpacked source folder of a source package
  local d
  d=$(find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | sort -V | tail -n 1)
  [ -n "$d" ] || { echo "setup-web: no unpacked source of $1 in $src" >&2; exit 1; }
  echo "$d"
}

cmake_lib() { # cmake_lib NAME SOURCE-DIR CMAKE-ARGS...
  local name=$1 dir=$2
  shift 2
  rm -rf "$work/$name"
  cmake -S "$dir" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$here/deps-toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >"$work/$name.configure.log" 2>&1 ||
    { tail -n 30 "$work/$name.configure.log" >&2; return 1; }
  cmake --build "$work/$name" -j "$jobs" >"$work/$name.build.log" 2>&1 || { tail -n 30 "$work/$name.build.log" >&2; return 1; }
  cmake --install "$work/$name" >/dev/null
}

build_ogg() { cmake_lib ogg "$(tree libogg)" -DINSTALL_DOCS=OFF; }
build_vorbis() { cmake_lib vorbis "$(tree libvorbis)"; }
build_flac() {
  cmake_lib flac "$(tree flac)" -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF \
    -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF -DENABLE_MULTITHREADING=OFF
}
build_opus() {
  # Opus 1.3.1's CMake files miss one of theirs in the release tarball; its configure script is complete.
  local dir
  dir=$(tree opus)
  rm -rf "$work/opus" && mkdir -p "$work/opus" && cd "$work/opus"
  # Its config.sub predates wasm32: any 32-bit little-endian host with the x86 code switched off.
  emconfigure "$dir/configure" --host=i686-pc-linux-gnu --disable-asm --prefix="$prefix" --disable-shared --enable-static \
    --disable-doc --disable-extra-programs --disable-stack-protector --disable-rtcd --disable-intrinsics \
    >configure.log 2>&1 || { tail -n 30 configure.log >&2; return 1; }
  emmake make -j "$jobs" install >make.log 2>&1 || { tail -n 30 make.log >&2; return 1; }
  cd - >/dev/null
}
build_sndfile() {
  cmake_lib sndfile "$(tree libsndfile)" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_REGTEST=OFF \
    -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF -DENABLE_PACKAGE_CONFIG=ON -DINSTALL_MANPAGES=OFF
  grep -q '^#define HAVE_EXTERNAL_XIPH_LIBS 1' "$work/sndfile/src/config.h" ||
    { echo "setup-web: libsndfile was configured without Ogg Vorbis" >&2; return 1; }
}
build_freetype() {
  cmake_lib freetype "$(tree freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_sdl2() {
  cmake_lib sdl2 "$(tree libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}
build_harfbuzz() {
  cmake_lib harfbuzz "$(tree harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_INTROSPECTION=OFF
}
build_sdl2_ttf() {
  # With HarfBuzz, as Debian's: texts are measured and laid out as on the desktop.
  cmake_lib sdl2_ttf "$(tree libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
}
build_sdl2_image() {
  cmake_lib sdl2_image "$(tree libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
}
build_sdl2_mixer() {
  cmake_lib sdl2_mixer "$(tree libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=ON -DSDL2MIXER_FLAC_DRFLAC=ON \
    -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
}
build_sqlite3() {
  # The amalgamation is generated on the host (it needs tclsh), then compiled with emscripten.
  local dir
  dir=$(tree sqlite3)
  rm -rf "$work/sqlite3" && mkdir -p "$work/sqlite3" && cd "$work/sqlite3"
  "$dir/configure" >configure.log 2>&1 && make sqlite3.c sqlite3.h >make.log 2>&1 || { tail -n 30 make.log >&2; return 1; }
  # No extensions loaded from files, no threads in the page; the game's files are its own.
  emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_USE_URI=1 \
    -DSQLITE_DEFAULT_FOREIGN_KEYS=0 -DSQLITE_ENABLE_DBSTAT_VTAB
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h "$dir/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp sqlite3.h "$prefix/include/"
  cd - >/dev/null
}
build_openssl() {
  # Only libcrypto is used (the enciphered settings values); no assembly, threads or sockets there.
  rm -rf "$work/openssl" && cp -a "$(tree openssl)" "$work/openssl" && cd "$work/openssl"
  CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads no-sock no-shared no-dso \
    no-engine no-afalgeng no-ui-console no-tests no-secure-memory --prefix="$prefix" --libdir=lib \
    >configure.log 2>&1 || { tail -n 30 configure.log >&2; return 1; }
  make -j "$jobs" build_libs >make.log 2>&1 || { tail -n 30 make.log >&2; return 1; }
  make install_dev >install.log 2>&1 || { tail -n 30 install.log >&2; return 1; }
  cd - >/dev/null
}
build_fmt() { cmake_lib fmt "$(tree fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF; }
build_headers() {
  # Libraries used as headers only.
  cp -r "$(tree nlohmann-json3)/single_include/nlohmann" "$prefix/include/"
  cp -r "$(tree cli11)/include/CLI" "$prefix/include/"
  mkdir -p "$prefix/include/stb"
  cp "$(tree libstb)"/stb_*.h "$prefix/include/stb/"
  # Debian's libstb is stb_image's implementation compiled once; the game reads PNGs with it.
  rm -rf "$work/stb" && mkdir -p "$work/stb"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include "stb_image.h"\n' >"$work/stb/stb_image.c"
  emcc -O2 -I"$prefix/include/stb" -c "$work/stb/stb_image.c" -o "$work/stb/stb_image.o"
  emar rcs "$prefix/lib/libstb.a" "$work/stb/stb_image.o"
}

# In dependency order.
libraries=(ogg vorbis flac opus sndfile freetype harfbuzz sdl2 sdl2_ttf sdl2_image sdl2_mixer sqlite3 openssl fmt headers)
for lib in "${libraries[@]}"; do
  recipe=$(declare -f "build_$lib" | sha1sum | cut -c1-12)
  stamp="$prefix/.done-$lib-$recipe"
  [ -f "$stamp" ] && continue
  echo "setup-web: building $lib with emscripten"
  start=$SECONDS
  "build_$lib"
  touch "$stamp"
  echo "setup-web: $lib built in $((SECONDS - start)) s"
done
