# Installation (FHS layout under the prefix) and the packages CPack makes from it: a .deb and a .tar.gz.
include(GNUInstallDirs)

set(GM_HOMEPAGE "https://glidemarble.com/")
set(GM_MAINTAINER "The Glide Marble developers <dev@glidemarble.com>")
set(gm_pkg_dir "${CMAKE_SOURCE_DIR}/packaging")
set(gm_gen_dir "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${gm_gen_dir}")

# Debian wants the licence in the machine-readable copyright file, indented, with " ." for blank lines.
file(READ "${CMAKE_SOURCE_DIR}/LICENSE" gm_license)
string(STRIP "${gm_license}" gm_license)
string(REGEX REPLACE "\n\n" "\n.\n" gm_license "${gm_license}")
string(REGEX REPLACE "\n" "\n " gm_license "${gm_license}")
set(GM_LICENSE_TEXT " ${gm_license}")
configure_file("${gm_pkg_dir}/copyright.in" "${gm_gen_dir}/copyright" @ONLY)
configure_file("${gm_pkg_dir}/${GM_APP_ID}.metainfo.xml.in" "${gm_gen_dir}/${GM_APP_ID}.metainfo.xml" @ONLY)

# The changelog's date in the form Debian writes it ("Thu, 24 Dec 2026 00:00:00 +0000").
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${GM_RELEASE_DATE}")
set(gm_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR gm_month_index "${CMAKE_MATCH_2} - 1")
list(GET gm_months ${gm_month_index} gm_month)
# Zeller's congruence for the weekday.
math(EXPR gm_y "${CMAKE_MATCH_1}")
math(EXPR gm_m "${CMAKE_MATCH_2}")
math(EXPR gm_d "${CMAKE_MATCH_3}")
if(gm_m LESS 3)
  math(EXPR gm_m "${gm_m} + 12")
  math(EXPR gm_y "${gm_y} - 1")
endif()
math(EXPR gm_wd "(${gm_d} + (13 * (${gm_m} + 1)) / 5 + ${gm_y} + ${gm_y} / 4 - ${gm_y} / 100 + ${gm_y} / 400) % 7")
set(gm_days Sat Sun Mon Tue Wed Thu Fri)
list(GET gm_days ${gm_wd} gm_day)
set(GM_RELEASE_DATE_RFC2822 "${gm_day}, ${CMAKE_MATCH_3} ${gm_month} ${CMAKE_MATCH_1} 00:00:00 +0000")
configure_file("${gm_pkg_dir}/changelog.in" "${gm_gen_dir}/changelog" @ONLY)

# Manual pages and the changelog go in compressed, reproducibly (no name or time in the gzip header).
find_program(GM_GZIP gzip REQUIRED)
set(gm_gz_outputs)
foreach(page glide-marble glide-levels)
  configure_file("${gm_pkg_dir}/${page}.6.in" "${gm_gen_dir}/${page}.6" @ONLY)
  list(APPEND gm_gz_outputs "${gm_gen_dir}/${page}.6.gz")
  add_custom_command(OUTPUT "${gm_gen_dir}/${page}.6.gz"
    COMMAND ${GM_GZIP} -9n -c "${gm_gen_dir}/${page}.6" > "${gm_gen_dir}/${page}.6.gz"
    DEPENDS "${gm_gen_dir}/${page}.6" "${gm_pkg_dir}/${page}.6.in" VERBATIM)
endforeach()
list(APPEND gm_gz_outputs "${gm_gen_dir}/changelog.gz")
add_custom_command(OUTPUT "${gm_gen_dir}/changelog.gz"
  COMMAND ${GM_GZIP} -9n -c "${gm_gen_dir}/changelog" > "${gm_gen_dir}/changelog.gz"
  DEPENDS "${gm_gen_dir}/changelog" "${gm_pkg_dir}/changelog.in" VERBATIM)
add_custom_target(gm_packaging_files ALL DEPENDS ${gm_gz_outputs})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Games live in games/ (Debian's rule for its games section); bin/ holds links to them, so the
# programs are found on every PATH. A program finds its assets from its own resolved place, games/.
install(TARGETS glide-marble glide-levels RUNTIME DESTINATION games)
install(CODE [[
  foreach(program glide-marble glide-levels)
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
    file(CREATE_LINK "../games/${program}" "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/${program}" SYMBOLIC)
  endforeach()
]])
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION ${CMAKE_INSTALL_DATADIR}/glide-marble/assets
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES "${gm_pkg_dir}/${GM_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY "${gm_pkg_dir}/icons/" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES "${gm_gen_dir}/${GM_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${gm_gen_dir}/glide-marble.6.gz" "${gm_gen_dir}/glide-levels.6.gz"
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES "${CMAKE_SOURCE_DIR}/README.md" "${gm_gen_dir}/copyright" "${gm_gen_dir}/changelog.gz"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glide-marble)

set(CPACK_PACKAGE_NAME glide-marble)
set(CPACK_PACKAGE_VENDOR "The Glide Marble developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sliding-tile track puzzle with a rolling marble")
set(CPACK_PACKAGE_HOMEPAGE_URL "${GM_HOMEPAGE}")
set(CPACK_PACKAGE_CONTACT "${GM_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "glide-marble-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GM_MAINTAINER}")
# CPack puts the summary on the Description line and indents every line of this text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Glide Marble (滑行弹珠) is a sliding-tile track puzzle. Slide the
wooden tiles of a square board, one cell at a time, until the track runs
from the start to the goal; the marble then rolls along it and collects
the stars on its way.

Two modes of four worlds with sixty levels each, undo and redo, hints, a
level editor, and play by mouse, touch, keyboard or game controller. The
screen texts are Chinese.")
# The libraries come from what the binaries link (dpkg-shlibdeps); the Chinese texts need a CJK font,
# which the game finds through fontconfig at run time. SDL_mixer and libsndfile are opened at run time
# (dlopen), so dpkg-shlibdeps cannot see them: they are named here, at the versions that have every
# function the game binds (Mix_LoadWAV and Mix_PlayChannel became functions in SDL_mixer 2.6.0).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-mixer-2.0-0 (>= 2.6.0), libsndfile1 (>= 1.0.20), fonts-noto-cjk | fonts-wqy-microhei")
# libcurl is opened at run time too, only for the remote report (the game plays without it).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcurl4")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
