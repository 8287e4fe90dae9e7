# client_dev_tools_default(<build type> <out var>): whether a build of that type carries the
# developer tools (the automatic play driver, the game-master tools). They write role counters
# and run developer commands, so a release build leaves them out; test, run and development
# builds keep them.
function(client_dev_tools_default build_type out)
  string(TOUPPER "${build_type}" t)
  if(t STREQUAL "RELEASE" OR t STREQUAL "MINSIZEREL")
    set(${out} OFF PARENT_SCOPE)
  else()
    set(${out} ON PARENT_SCOPE)
  endif()
endfunction()
