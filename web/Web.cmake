# The browser build's libraries, under the names the desktop build finds them by, so the layers link the
# same way. Every library is linked by its file: naming -lSDL2_mixer would make emscripten fetch a port.
if(NOT GM_WEB_PREFIX OR NOT EXISTS "${GM_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "GM_WEB_PREFIX must name the prefix that scripts/setup-web.sh prints (no libSDL2.a in '${GM_WEB_PREFIX}')")
endif()
set(_p "${GM_WEB_PREFIX}")
# EM_ASM names its arguments $0, $1 ... on purpose (after -Wpedantic, which would warn of them).
add_compile_options(-Wno-dollar-in-identifier-extension)

function(gm_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l IN LISTS T_LIBS)
    if(NOT EXISTS "${_p}/lib/${l}")
      message(FATAL_ERROR "the browser build's ${l} is missing in ${_p}/lib (run scripts/setup-web.sh)")
    endif()
    list(APPEND libs "${_p}/lib/${l}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}" INTERFACE_COMPILE_OPTIONS "${T_OPTIONS}")
endfunction()

# SDL, its text and picture libraries, and HarfBuzz and FreeType under them.
gm_web_target(PkgConfig::SDL2 INCLUDES "${_p}/include;${_p}/include/SDL2"
  LIBS libSDL2_ttf.a libSDL2_image.a libSDL2.a libharfbuzz.a libfreetype.a)
# Fonts come with the page, not from fontconfig.
gm_web_target(PkgConfig::FONTCONFIG)
gm_web_target(PkgConfig::STB INCLUDES "${_p}/include/stb" LIBS libstb.a)
# Bound directly, not opened with dlopen (which the browser has not).
gm_web_target(PkgConfig::SOUND INCLUDES "${_p}/include;${_p}/include/SDL2"
  LIBS libSDL2_mixer.a libsndfile.a libvorbisenc.a libvorbis.a libFLAC.a libopus.a libogg.a)
gm_web_target(SQLite::SQLite3 INCLUDES "${_p}/include" LIBS libsqlite3.a)
gm_web_target(OpenSSL::Crypto INCLUDES "${_p}/include" LIBS libcrypto.a)
gm_web_target(nlohmann_json::nlohmann_json INCLUDES "${_p}/include")
gm_web_target(fmt::fmt INCLUDES "${_p}/include" LIBS libfmt.a)
gm_web_target(CLI11::CLI11 INCLUDES "${_p}/include")
# Requests go through the browser's fetch, and nothing starts a thread.
gm_web_target(CURL::libcurl)
gm_web_target(Threads::Threads)

# The desktop-only sources stay out (their web counterparts are in the same layer's web/ folders).
set(GM_WEB_EXCLUDED_SOURCES
  "${CMAKE_SOURCE_DIR}/src/engine/platform/WebRequest.cpp")
set_source_files_properties(${GM_WEB_EXCLUDED_SOURCES} PROPERTIES HEADER_FILE_ONLY ON)
