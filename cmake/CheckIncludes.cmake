# Checks the include graph of the tree at ROOT (cmake -DROOT=dir -P CheckIncludes.cmake):
#  - an engine module includes only itself and the modules below it;
#  - SDL and GL headers appear in the engine only in render, audio and platform
#    (the modules with backends), and never in the game;
#  - the game never includes the engine's internals or backends.
# Prints every violation and fails when there is one.
cmake_minimum_required(VERSION 3.22)

# The engine's modules, lowest first; a module may include those of a lower level.
set(level_base 0)
set(level_math 1)
set(level_storage 1)
set(level_scheduler 1)
set(level_render 2)
set(level_audio 2)
set(level_platform 3)
set(level_scene 4)
set(level_actions 5)
set(level_events 5)
set(level_ui 6)
set(level_app 7)
set(modules_with_sdl render audio platform)
# Files allowed to break a rule for now, each with the reason.
#   scene/ClippingNode.cpp: its stencil drawing moves behind render/ with the clipping rework.
set(known_exceptions engine/scene/ClippingNode.cpp)
set(game_folders app ui screens decoration utils share platform)

set(sdl_or_gl_regex "#[ \t]*include[ \t]*[<\"](SDL|SDL2/|GLES2/|GLES3/|GL/|EGL/|KHR/)|engine/render/internal/GL\\.h")
set(engine_include_regex "#[ \t]*include[ \t]*\"engine/([a-z]+)/")
set(engine_private_regex "#[ \t]*include[ \t]*\"engine/[a-z]+/(.*/)?(internal|sdl|null)/")

set(violations 0)
macro(report file line message)
  file(RELATIVE_PATH shown ${ROOT} ${file})
  message(STATUS "${shown}: ${line}: ${message}")
  math(EXPR violations "${violations} + 1")
endmacro()

function(source_files out folder)
  file(GLOB_RECURSE files ${folder}/*.h ${folder}/*.hpp ${folder}/*.cpp)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# --- The engine ------------------------------------------------------------------
source_files(engine_files ${ROOT}/engine)
foreach(file ${engine_files})
  file(RELATIVE_PATH relative ${ROOT}/engine ${file})
  string(REGEX MATCH "^[^/]+" module "${relative}")
  if(NOT relative MATCHES "/")
    continue()  # files at the top of engine/ belong to no module
  endif()
  if(NOT DEFINED level_${module})
    report(${file} "-" "engine/${module} is not a known module (add it to cmake/CheckIncludes.cmake)")
    continue()
  endif()
  file(RELATIVE_PATH from_root ${ROOT} ${file})
  if(from_root IN_LIST known_exceptions)
    continue()
  endif()
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(line MATCHES "${engine_include_regex}")
      set(target ${CMAKE_MATCH_1})
      if(NOT DEFINED level_${target})
        report(${file} "${line}" "includes the unknown module ${target}")
      elseif(NOT target STREQUAL module AND NOT level_${target} LESS level_${module})
        report(${file} "${line}" "${module} may not include ${target} (not below it)")
      endif()
    endif()
    if(line MATCHES "${sdl_or_gl_regex}")
      list(FIND modules_with_sdl ${module} allowed)
      if(allowed EQUAL -1)
        report(${file} "${line}" "engine/${module} may not include SDL or GL")
      endif()
    endif()
  endforeach()
endforeach()

# --- The game ----------------------------------------------------------------------
foreach(folder ${game_folders})
  source_files(game_files ${ROOT}/${folder})
  foreach(file ${game_files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "${sdl_or_gl_regex}")
        report(${file} "${line}" "the game may not include SDL or GL")
      elseif(line MATCHES "${engine_private_regex}")
        report(${file} "${line}" "the game may not include the engine's internals or backends")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "found ${violations} include-graph violation(s)")
endif()
