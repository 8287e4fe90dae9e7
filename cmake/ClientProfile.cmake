# The tuned client (CLIENT_TUNED) is compiled with the branch and call counts of an idle client
# in the town (tools/pgo/): GCC moves the cold paths of the frame's functions out of line and
# inlines by the counts, so a paced frame runs through fewer cold code lines. A stale profile only
# loses the gain: the counts of a function that changed are dropped.
#
# GCC finds a file-local function's counts (a lambda, a template made for one) by the path it
# read the file under, so the project's sources and headers are read through profiled-src/ in
# the build tree, links to the areas of src/: "profiled-src/actor/Player.cpp" in every clone.
# (An -iquote of src/ itself would be dropped: the same directory is already on the -I path.)
#
# CLIENT_PGO: "use" reads tools/pgo/idle_town.tar.xz; "generate" builds the counting client that
# tools/pgo/train.sh runs; "off" neither; empty (the default) is "use" in a tuned build whose
# compiler made the profile, else "off".
set(CLIENT_PROFILE_ARCHIVE ${CMAKE_SOURCE_DIR}/tools/pgo/idle_town.tar.xz)
# "<compiler> <version>" of the build that counted: the counts' file format is the compiler's.
set(CLIENT_PROFILE_MADE_BY ${CMAKE_SOURCE_DIR}/tools/pgo/idle_town.made-by)
set(client_profile_compiler "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
set(CLIENT_PGO "" CACHE STRING "Profile of the client's build: off, use or generate; empty: use in a tuned build")
set_property(CACHE CLIENT_PGO PROPERTY STRINGS "" off use generate)
set(CLIENT_PGO_MODE "${CLIENT_PGO}")
if(CLIENT_PGO_MODE STREQUAL "" AND NOT CLIENT_TUNED)
  set(CLIENT_PGO_MODE off)
elseif(CLIENT_PGO_MODE STREQUAL "")
  set(CLIENT_PGO_MODE off)
  set(made_by "none")
  if(EXISTS ${CLIENT_PROFILE_ARCHIVE} AND EXISTS ${CLIENT_PROFILE_MADE_BY})
    file(STRINGS ${CLIENT_PROFILE_MADE_BY} made_by LIMIT_COUNT 1)
  endif()
  if(made_by STREQUAL client_profile_compiler)
    set(CLIENT_PGO_MODE use)
  else()
    message(WARNING "The tuned client is built without its profile: it was made by '${made_by}', "
      "this build compiles with '${client_profile_compiler}' (tools/pgo/train.sh makes one for it)")
  endif()
endif()

if(CLIENT_PGO_MODE STREQUAL "generate")
  add_compile_options(-fprofile-generate=${CMAKE_BINARY_DIR}/profile -fprofile-prefix-path=${CMAKE_BINARY_DIR}
    -fprofile-update=single)
  add_link_options(-fprofile-generate)
  # What a build must match to read these counts (train.sh keeps it beside them).
  file(WRITE ${CMAKE_BINARY_DIR}/profile-made-by "${client_profile_compiler}\n")
elseif(CLIENT_PGO_MODE STREQUAL "use")
  # The counts are unpacked into a directory named by their digest: a new profile changes every
  # compile command, so neither ninja nor ccache keeps an object built with the old one.
  file(SHA1 ${CLIENT_PROFILE_ARCHIVE} digest)
  string(SUBSTRING ${digest} 0 12 digest)
  set(dir ${CMAKE_BINARY_DIR}/profile-${digest})
  if(NOT EXISTS ${dir})
    file(GLOB old LIST_DIRECTORIES true ${CMAKE_BINARY_DIR}/profile-*)
    if(old)
      file(REMOVE_RECURSE ${old})
    endif()
    file(ARCHIVE_EXTRACT INPUT ${CLIENT_PROFILE_ARCHIVE} DESTINATION ${dir})
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CLIENT_PROFILE_ARCHIVE} ${CLIENT_PROFILE_MADE_BY})
  # A function without counts, or whose code changed since, is compiled as it would be without;
  # -fprofile-correction keeps GCC from warning when such a function is called from counted code.
  add_compile_options(-fprofile-use=${dir} -fprofile-prefix-path=${CMAKE_BINARY_DIR} -fprofile-partial-training
    -fprofile-correction -Wno-missing-profile -Wno-coverage-mismatch)
elseif(NOT CLIENT_PGO_MODE STREQUAL "off")
  message(FATAL_ERROR "CLIENT_PGO must be empty, off, use or generate, not '${CLIENT_PGO}'")
endif()

if(NOT CLIENT_PGO_MODE STREQUAL "off")
  set(links ${CMAKE_BINARY_DIR}/profiled-src)
  file(MAKE_DIRECTORY ${links})
  file(GLOB areas LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*)
  foreach(area IN LISTS areas)
    if(IS_SYMLINK ${links}/${area})
      file(REMOVE ${links}/${area})
    endif()
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${area} ${links}/${area} SYMBOLIC)
  endforeach()
endif()

# _client_profiled_units(<target>): replaces the target's sources under src/ by units that
# include them through profiled-src/, one unit per source named by its path under src/, so that
# neither the unity batches nor a file added beside it change the names the counts are kept by.
# Deferred to the end of the target's directory, once every source and property is set.
function(_client_profiled_units target)
  get_target_property(sources ${target} SOURCES)
  set(kept)
  set(units)
  foreach(src IN LISTS sources)
    get_filename_component(path ${src} ABSOLUTE)
    string(FIND "${path}" "${CMAKE_SOURCE_DIR}/src/" at)
    if(NOT src MATCHES "\\.cpp$" OR NOT at EQUAL 0)
      list(APPEND kept ${src})
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${path})
    # A file with definitions of its own keeps them: compiled as the main file, as it always
    # was; train.sh keeps no counts for it.
    get_source_file_property(defs ${src} COMPILE_DEFINITIONS)
    if(defs)
      list(APPEND kept ${src})
      continue()
    endif()
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/profiled/${rel})
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${rel}\"\n" @ONLY)
    list(APPEND units ${unit})
  endforeach()
  # What is left (files outside src/, generated ones) stays in the unity build.
  set(all ${kept} ${units})
  set_target_properties(${target} PROPERTIES SOURCES "${all}")
  if(units)
    set_source_files_properties(${units} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  # Relative to the build tree, where the compiler runs. Each unit includes one source, so a type
  # of no linkage in it is no header's (what -Wsubobject-linkage warns about).
  target_compile_options(${target} PRIVATE -iquoteprofiled-src -Wno-subobject-linkage)
endfunction()
