# Emscripten's toolchain for building the browser build's libraries, plus what their configure checks need.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# A configure check of a type's size reads the size out of the linked program, which emscripten writes
# into the .wasm beside the .js that CMake reads: the program's info strings are copied into the .js as a
# comment line, so the check finds them and node still runs the file.
set(_gm_mark "${CMAKE_CURRENT_LIST_DIR}/copy-info-strings.sh")
set(CMAKE_C_LINK_EXECUTABLE
  "<CMAKE_C_COMPILER> <FLAGS> <CMAKE_C_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES> && ${_gm_mark} <TARGET>")
set(CMAKE_CXX_LINK_EXECUTABLE
  "<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES> && ${_gm_mark} <TARGET>")
