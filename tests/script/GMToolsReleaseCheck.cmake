# A Release configure leaves the game-master tools out unless asked for: the option is off and
# the one file that holds them is compiled with them off; asked for, it is compiled with them.
# Configures the client alone (no tests) and builds nothing.
# Run as: cmake -DSOURCE_DIR=<checkout> -DWORK_DIR=<new folder> -DGENERATOR=<generator> -P GMToolsReleaseCheck.cmake
cmake_minimum_required(VERSION 3.25)
set(failed FALSE)
file(REMOVE_RECURSE ${WORK_DIR})

# _gm_define(<out var>): the value of CLIENT_GM_TOOLS on GameMasterProc.cpp's compile command.
function(_gm_define out)
  file(READ ${WORK_DIR}/compile_commands.json commands)
  if(NOT commands MATCHES "\"command\": \"[^\"]*-DCLIENT_GM_TOOLS=([01])[^\"]*GameMasterProc\\.cpp\"")
    message(FATAL_ERROR "no compile command of GameMasterProc.cpp with CLIENT_GM_TOOLS")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# Each pass: the extra arguments of the configure, then the option and the define it must give.
foreach(pass "-DCMAKE_BUILD_TYPE=Release|OFF|0" "-DCLIENT_GM_TOOLS=ON|ON|1")
  string(REPLACE "|" ";" pass "${pass}")
  list(GET pass 0 arg)
  list(GET pass 1 want_option)
  list(GET pass 2 want_define)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G ${GENERATOR} -DCLIENT_TESTS=OFF ${arg}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configure ${arg} failed:\n${out}")
  endif()
  file(STRINGS ${WORK_DIR}/CMakeCache.txt option REGEX "^CLIENT_GM_TOOLS:BOOL=")
  _gm_define(define)
  if(NOT option STREQUAL "CLIENT_GM_TOOLS:BOOL=${want_option}" OR NOT define STREQUAL want_define)
    message(SEND_ERROR "after ${arg}: ${option}, GameMasterProc.cpp compiled with CLIENT_GM_TOOLS=${define}; "
      "wanted ${want_option} and ${want_define}")
    set(failed TRUE)
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
if(failed)
  message(FATAL_ERROR "a release build would carry the game-master tools")
endif()
