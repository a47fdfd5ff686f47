# The browser build: emscripten, with the libraries that scripts/setup-web.sh built (GM_WEB_PREFIX, which
# it prints) and nothing of the host's. Used as:
#   cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=web/toolchain.cmake -DGM_WEB_PREFIX=<prefix>
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(GM_WEB_PREFIX "$ENV{GM_WEB_PREFIX}" CACHE PATH "Where scripts/setup-web.sh installed the browser build's libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GM_WEB_PREFIX)
if(GM_WEB_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${GM_WEB_PREFIX}")
endif()
# No host package may answer: pkg-config looks only in the prefix.
set(ENV{PKG_CONFIG_LIBDIR} "${GM_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Node 20 refuses the flag emcmake would add, and reads the .wasm with its own fetch unless told not to.
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch" CACHE STRING "")
# Coroutines resume each other by tail calls; the command line and file checks throw and catch. This
# clang takes the coroutines of libc++'s experimental header, as it should, with a warning each time.
set(CMAKE_CXX_FLAGS_INIT "-mtail-call -fexceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-mtail-call -fexceptions")
