# The static site of the browser build, in build-web/site/: the page, the game's .js/.wasm, its assets
# and font packed into one .data file, the manifest, icons and the service worker.
set(GM_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(GM_WEB_FONT_SOURCE "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc" CACHE FILEPATH
  "The CJK font collection the page's font is cut from (fonts-noto-cjk)")
set(GM_WEB_FONT "${CMAKE_BINARY_DIR}/font/GlideMarbleCJK.otf")

# The font holds the characters of every text in the sources and shipped records: made again when any
# of them changes.
file(GLOB_RECURSE gm_text_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h"
  "${CMAKE_SOURCE_DIR}/assets/*.json")
add_custom_command(OUTPUT "${GM_WEB_FONT}"
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/web/font-subset.py" "${CMAKE_SOURCE_DIR}" "${GM_WEB_FONT_SOURCE}"
    "${GM_WEB_FONT}"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/font-subset.py" ${gm_text_sources}
  COMMENT "Cutting the page's font down to the game's texts" VERBATIM)
add_custom_target(gm_web_font DEPENDS "${GM_WEB_FONT}")
add_dependencies(glide-marble gm_web_font)

file(GLOB_RECURSE gm_asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_target_properties(glide-marble PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${GM_SITE_DIR}"
  LINK_DEPENDS "${GM_WEB_FONT};${gm_asset_files}")
target_link_options(glide-marble PRIVATE
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=33554432"
  "SHELL:-s FETCH=1"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=callMain,FS,ccall"
  # The page's ad host reports and its tests' questions; named here so the linker keeps them.
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_glide_marble_host_message,_glide_marble_query"
  # SDL's audio resumes the browser's audio context at the player's first gesture through this helper.
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
  -lidbfs.js
  -lGL
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${GM_WEB_FONT}@/fonts/GlideMarbleCJK.otf")

# The page's own files beside the program.
set(gm_page_files index.html page.js sw.js manifest.webmanifest)
set(gm_site_outputs)
foreach(f IN LISTS gm_page_files)
  add_custom_command(OUTPUT "${GM_SITE_DIR}/${f}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${f}" "${GM_SITE_DIR}/${f}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/${f}" VERBATIM)
  list(APPEND gm_site_outputs "${GM_SITE_DIR}/${f}")
endforeach()
foreach(size 192 512)
  set(icon "${CMAKE_SOURCE_DIR}/packaging/icons/hicolor/${size}x${size}/apps/${GM_APP_ID}.png")
  add_custom_command(OUTPUT "${GM_SITE_DIR}/icon-${size}.png"
    COMMAND ${CMAKE_COMMAND} -E copy "${icon}" "${GM_SITE_DIR}/icon-${size}.png" DEPENDS "${icon}" VERBATIM)
  list(APPEND gm_site_outputs "${GM_SITE_DIR}/icon-${size}.png")
endforeach()
add_custom_target(gm_web_page ALL DEPENDS ${gm_site_outputs})
