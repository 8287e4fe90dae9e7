# client_autorun_default(<build type> <out var>): whether a build of that type carries the
# automatic play driver. The driver writes role counters and can send GM commands, so a
# release build leaves it out; test, run and development builds keep it.
function(client_autorun_default build_type out)
  string(TOUPPER "${build_type}" t)
  if(t STREQUAL "RELEASE" OR t STREQUAL "MINSIZEREL")
    set(${out} OFF PARENT_SCOPE)
  else()
    set(${out} ON PARENT_SCOPE)
  endif()
endfunction()
