# The libraries of the web build: built for Emscripten by scripts/web-deps into
# CK_WEB_DEPS (its prefix), and given the target names the desktop build gets
# from pkg-config, so engine/ links the same names on both.
set(CK_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "Emscripten libraries (scripts/web-deps)")
list(APPEND CMAKE_FIND_ROOT_PATH "${CK_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${CK_WEB_DEPS}")
# Emscripten's sysroot has package files of its own that would switch on its
# downloading ports (-sUSE_SDL=2): name ours.
foreach(package SDL2 SDL2_image SDL2_mixer SDL2_ttf freetype pugixml)
  set(${package}_DIR "${CK_WEB_DEPS}/lib/cmake/${package}")
endforeach()

find_package(SDL2 REQUIRED CONFIG)
# SDL2_image decodes PNG and JPEG with its own stb_image, yet its package file
# still asks for libpng and libjpeg: stand-ins that add nothing satisfy it.
foreach(unused JPEG::JPEG PNG::PNG)
  add_library(${unused} INTERFACE IMPORTED)
endforeach()
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(freetype REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(pugixml REQUIRED CONFIG)

function(ck_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()

# SDL's headers are included as <SDL.h>, as pkg-config's include folder gives them.
ck_web_library(PkgConfig::SDL2 SDL2::SDL2-static)
target_include_directories(PkgConfig::SDL2 INTERFACE "${CK_WEB_DEPS}/include/SDL2")
ck_web_library(PkgConfig::SDL2_IMAGE SDL2_image::SDL2_image-static)
ck_web_library(PkgConfig::SDL2_MIXER SDL2_mixer::SDL2_mixer-static)
ck_web_library(PkgConfig::SDL2_TTF SDL2_ttf::SDL2_ttf-static freetype)
# WebGL 1 is OpenGL ES 2: the browser's, through Emscripten's GL library.
ck_web_library(PkgConfig::GLESV2)
target_link_options(PkgConfig::GLESV2 INTERFACE -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${CK_WEB_DEPS}/include")
