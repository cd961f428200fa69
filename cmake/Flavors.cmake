# The flavors: assets/flavors.txt, one name a line in index order, is the one list that
# the game, the host, the asset build and the tests read.

# Sets VAR to the flavor names, in order.
function(ck_read_flavors var)
  set(list_file ${CMAKE_SOURCE_DIR}/assets/flavors.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} lines)
  set(names)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^[A-Za-z0-9_]+$")
      message(FATAL_ERROR "flavors.txt: '${line}' is not a name of letters, digits and _")
    endif()
    list(APPEND names ${line})
  endforeach()
  set(${var} ${names} PARENT_SCOPE)
endfunction()

# Writes ${CMAKE_BINARY_DIR}/generated/flavors/FlavorList.h with the names as C++ data.
function(ck_write_flavor_header)
  ck_read_flavors(names)
  list(LENGTH names count)
  set(items "")
  foreach(name IN LISTS names)
    string(APPEND items "    \"${name}\",\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/flavors/FlavorList.h CONTENT
"// Made by the build from assets/flavors.txt: do not edit.
#pragma once

namespace flavors {
constexpr int kCount = ${count};
constexpr const char* const kNames[kCount] = {
${items}};
}  // namespace flavors
" @ONLY)
endfunction()
