# Runs the include-graph check on the fixture tree and fails unless it fails
# there with exactly the violations listed below, one or more for each rule.
# (cmake -DCHECK=CheckIncludes.cmake -DROOT=fixture -P IncludeGraphTest.cmake)
set(expected
  "engine/render/Up.cpp: .*: render may not include scene"
  "engine/scene/Bad.cpp: .*: engine/scene may not include SDL or GL"
  "engine/scene/ToGame.cpp: .*: the engine may not include the game or a host"
  "engine/storage/Relative.cpp: .*: relative include"
  "core/Stray.cpp: #include \"Texts.h\": relative include"
  "core/Stray.cpp: .*: core may not include tests \\(not a game folder\\)"
  "ui/Up.cpp: .*: ui may not include screens \\(not below it\\)"
  "brush/Sideways.cpp: .*: brush may not include ui \\(not below it\\)"
  "screens/Game.cpp: .*: the game may not include SDL or GL"
  "screens/Game.cpp: .*: may not include the engine's internals or backends"
  "flow/Bad.cpp: .*: flow may not include autoplay"
  "host/Host.cpp: .*sdl/SdlImageEncoder.h\": may not include the engine's internals or backends"
  "host/Host.cpp: .*: host may not include web \\(not below it\\)"
  "examples/Game.cpp: .*: examples may not include core \\(not below it\\)")
list(LENGTH expected count)

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -P ${CHECK}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(failures "")
if(status EQUAL 0)
  string(APPEND failures "the check passed\n")
endif()
foreach(violation ${expected})
  if(NOT output MATCHES "${violation}")
    string(APPEND failures "not reported: ${violation}\n")
  endif()
endforeach()
if(NOT output MATCHES "found ${count} include-graph violation")
  string(APPEND failures "not exactly ${count} violations\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}the check said:\n${output}")
endif()
