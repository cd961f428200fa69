# Checks the include graph of the tree at ROOT (cmake -DROOT=dir -P CheckIncludes.cmake):
#  - an engine module includes only itself and the modules below it, and
#    nothing of the game or the hosts;
#  - a game folder includes only itself, the engine and the game folders below
#    it; the hosts (host/, web/) sit on top of the game; the engine's examples
#    (examples/) include the engine only;
#  - SDL and GL headers appear in the engine only in render, audio and platform
#    (the modules with backends), and never in the game;
#  - the game and the hosts never include the engine's internals or backends;
#  - every quoted include names its file from the root ("folder/File.h"):
#    a relative one ("../render/internal/GL.h", "File.h") would slip past
#    every rule above.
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
# Files allowed to break a rule for now, each with the reason (none today).
set(known_exceptions)
include(${CMAKE_CURRENT_LIST_DIR}/GameFolders.cmake)

set(sdl_or_gl_regex "#[ \t]*include[ \t]*[<\"](SDL|SDL2/|GLES2/|GLES3/|GL/|EGL/|KHR/)|engine/render/internal/GL\\.h")
set(quoted_include_regex "#[ \t]*include[ \t]*\"([^\"]*)\"")
set(engine_private_regex "^engine/[a-z]+/(.*/)?(internal|sdl|null)/")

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

# The path a quoted include names, in `out` ("" for an include in <>).
function(quoted_path out line)
  set(path "")
  if(line MATCHES "${quoted_include_regex}")
    set(path "${CMAKE_MATCH_1}")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# True in `out` when `path` is relative to the including file.
function(is_relative out path)
  if(path MATCHES "^\\.\\.?/|/\\.\\.?/" OR NOT path MATCHES "/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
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
    quoted_path(path "${line}")
    if(path)
      is_relative(relative_include "${path}")
      if(relative_include)
        report(${file} "${line}" "relative include: name the file from the root")
      elseif(path MATCHES "^engine/([a-z]+)/")
        set(target ${CMAKE_MATCH_1})
        if(NOT DEFINED level_${target})
          report(${file} "${line}" "includes the unknown module ${target}")
        elseif(NOT target STREQUAL module AND NOT level_${target} LESS level_${module})
          report(${file} "${line}" "${module} may not include ${target} (not below it)")
        endif()
      else()
        report(${file} "${line}" "the engine may not include the game or a host")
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

# --- The game and its hosts --------------------------------------------------------
foreach(folder ${GAME_FOLDERS} ${HOST_FOLDERS} ${EXAMPLE_FOLDERS})
  set(level ${game_level_${folder}})
  list(FIND HOST_FOLDERS ${folder} host_index)
  source_files(folder_files ${ROOT}/${folder})
  foreach(file ${folder_files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      quoted_path(path "${line}")
      if(line MATCHES "${sdl_or_gl_regex}")
        if(host_index EQUAL -1)
          report(${file} "${line}" "the game may not include SDL or GL")
        endif()
        continue()
      endif()
      if(NOT path)
        continue()
      endif()
      is_relative(relative_include "${path}")
      string(REGEX MATCH "^[^/]+" target "${path}")
      if(relative_include)
        report(${file} "${line}" "relative include: name the file from the root")
      elseif(path MATCHES "${engine_private_regex}")
        report(${file} "${line}" "may not include the engine's internals or backends")
      elseif(target STREQUAL "engine" OR target STREQUAL folder)
        continue()
      elseif(NOT DEFINED game_level_${target})
        report(${file} "${line}" "${folder} may not include ${target} (not a game folder)")
      elseif(NOT game_level_${target} LESS level)
        report(${file} "${line}" "${folder} may not include ${target} (not below it)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "found ${violations} include-graph violation(s)")
endif()
