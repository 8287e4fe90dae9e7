# Helpers shared by every area's CMakeLists.txt.
#
# The layers: every project library states on the first line of its CMakeLists.txt
# "# may depend on: a, b, c" (the project libraries it links; "nothing" for none) and links
# exactly those, each one added before it, so the libraries cannot form a cycle. The libraries
# and what they may reach go into the layer table that tools/checkdeps holds the includes against.

# Project libraries known so far, in the order they were added.
set_property(GLOBAL PROPERTY CLIENT_PROJECT_LIBS "")
set_property(GLOBAL PROPERTY CLIENT_LAYER_TABLE "")

# _client_layer(<name> <project deps...>): checks the deps against the "may depend on" line of
# the calling CMakeLists.txt and records the library in the layer table.
function(_client_layer name)
  get_property(known GLOBAL PROPERTY CLIENT_PROJECT_LIBS)
  set(project_deps)
  foreach(dep IN LISTS ARGN)
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${name}: '${dep}' is not defined yet: a library depends only on libraries added before it")
    endif()
    if(dep IN_LIST known)
      list(APPEND project_deps ${dep})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES project_deps)

  file(STRINGS ${CMAKE_CURRENT_LIST_FILE} first LIMIT_COUNT 1)
  if(NOT first MATCHES "^# may depend on: (.*)$")
    message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE} must open with '# may depend on: ...'")
  endif()
  string(REGEX REPLACE "[ ,]+" ";" stated "${CMAKE_MATCH_1}")
  list(REMOVE_ITEM stated "" "nothing")
  set(a ${stated})
  set(b ${project_deps})
  list(SORT a)
  list(SORT b)
  if(NOT "${a}" STREQUAL "${b}")
    message(FATAL_ERROR "${name}: links project libraries '${b}' but ${CMAKE_CURRENT_LIST_FILE} says it may depend on '${a}'")
  endif()

  file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE ";" " " deps_text "${project_deps}")
  set_property(GLOBAL APPEND PROPERTY CLIENT_LAYER_TABLE "${name} ${dir} ${deps_text}")
  set_property(GLOBAL APPEND PROPERTY CLIENT_PROJECT_LIBS ${name})
endfunction()

# Static project libraries, or shared ones with CLIENT_SHARED_LIBS (found through the build
# tree's RPATH, so programs and CTest run from the tree).
if(CLIENT_SHARED_LIBS)
  set(CLIENT_LIBRARY_TYPE SHARED)
else()
  set(CLIENT_LIBRARY_TYPE STATIC)
endif()

# Precompiled headers: the standard, JSON and protobuf headers are most of what a project file
# parses (a library file ~95% of its lines). One donor target per set of flags builds each
# header once; the others reuse it (REUSE_FROM needs the same compile flags as the donor).
set(CLIENT_PCH_HEADERS
  <algorithm> <any> <array> <atomic> <bit> <cctype> <cerrno> <charconv> <chrono> <climits> <cmath>
  <condition_variable> <coroutine> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <ctime>
  <deque> <exception> <filesystem> <fstream> <functional> <initializer_list> <iterator> <limits>
  <map> <memory> <mutex> <new> <numeric> <optional> <ostream> <random> <ranges> <set> <span>
  <sstream> <stdexcept> <string> <string_view> <system_error> <thread> <tuple> <type_traits>
  <typeindex> <typeinfo> <unordered_map> <unordered_set> <utility> <variant> <vector>
  <nlohmann/json.hpp>
  <google/protobuf/arena.h> <google/protobuf/descriptor.h> <google/protobuf/generated_message_reflection.h>
  <google/protobuf/message.h> <google/protobuf/repeated_field.h>)
set(CLIENT_PCH_PROTO_HEADERS <algorithm> <string> <limits>
  <google/protobuf/arena.h> <google/protobuf/arenastring.h> <google/protobuf/descriptor.h>
  <google/protobuf/extension_set.h> <google/protobuf/generated_enum_reflection.h>
  <google/protobuf/generated_message_bases.h> <google/protobuf/generated_message_reflection.h>
  <google/protobuf/generated_message_util.h> <google/protobuf/io/coded_stream.h>
  <google/protobuf/message.h> <google/protobuf/metadata_lite.h> <google/protobuf/reflection_ops.h>
  <google/protobuf/repeated_field.h> <google/protobuf/unknown_field_set.h>
  <google/protobuf/wire_format.h> <google/protobuf/wire_format_lite.h>)
set(CLIENT_PCH_TEST_HEADERS ${CLIENT_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
option(CLIENT_PCH "Precompile the heavy shared headers" ON)
# A library's files are compiled eight to a unit: each unit parses the shared headers and
# generates their inline and template code once instead of eight times (half a library's build).
# The benchmarks measure the code compiled file by file, as it always was.
if(CLIENT_BENCH)
  set(unity_default OFF)
else()
  set(unity_default ON)
endif()
option(CLIENT_UNITY "Compile the project libraries in units of several files" ${unity_default})

# _client_pch_donor(<donor> <headers> <libs...>): a library of one empty file that builds the
# precompiled header of <headers>; the caller gives it the flags of the targets that reuse it.
function(_client_pch_donor donor headers)
  set(src ${CMAKE_BINARY_DIR}/pch/${donor}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// The precompiled headers' own file.\n")
  endif()
  add_library(${donor} OBJECT ${src})
  target_link_libraries(${donor} PRIVATE ${ARGN})
  target_precompile_headers(${donor} PRIVATE ${headers})
endfunction()

# _client_use_pch(<target> <donor>): <target> reuses <donor>'s precompiled header.
function(_client_use_pch target donor)
  if(CLIENT_PCH)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()

# client_library(<name> [SOURCES ...] [DEPS ...] [PRIVATE_DEPS ...]): a library of project
# code (an interface library while it has no sources). DEPS are linked publicly (a header
# needs them), PRIVATE_DEPS privately.
function(client_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  _client_layer(${name} ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  if(ARG_SOURCES)
    add_library(${name} ${CLIENT_LIBRARY_TYPE} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${CLIENT_UNITY})
    if(NOT CLIENT_PGO_MODE STREQUAL "off")
      # The arguments of a deferred call are read when it runs: the name goes in as text.
      cmake_language(EVAL CODE "cmake_language(DEFER CALL _client_profiled_units [[${name}]])")
    endif()
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${CLIENT_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    if(CLIENT_SHARED_LIBS)
      # Programs link the private dependencies too, as they do with static libraries.
      foreach(dep IN LISTS ARG_PRIVATE_DEPS)
        target_link_libraries(${name} INTERFACE $<LINK_ONLY:${dep}>)
      endforeach()
    endif()
    if(CLIENT_PCH AND NOT TARGET client_pch_lib)
      _client_pch_donor(client_pch_lib "${CLIENT_PCH_HEADERS}" nlohmann_json::nlohmann_json protobuf::libprotobuf)
      target_compile_options(client_pch_lib PRIVATE ${CLIENT_WARNINGS})
      target_include_directories(client_pch_lib PRIVATE ${CMAKE_SOURCE_DIR}/src)
      set_target_properties(client_pch_lib PROPERTIES POSITION_INDEPENDENT_CODE ${CLIENT_SHARED_LIBS})
    endif()
    _client_use_pch(${name} client_pch_lib)
    # No <name>_EXPORTS macro: nothing uses it, and the shared header is built without it.
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# client_executable(<name> SOURCES ... [DEPS ...]): a thin program over project libraries.
function(client_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  _client_layer(${name} ${ARG_DEPS})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${CLIENT_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# client_write_layer_table(<file>): writes the table of every library added so far.
function(client_write_layer_table file)
  get_property(table GLOBAL PROPERTY CLIENT_LAYER_TABLE)
  string(REPLACE ";" "\n" text "${table}")
  file(WRITE ${file} "${text}\n")
endfunction()

# Test files themselves are built unoptimised under the sanitizers (their code generation at
# -O1 was most of their compile); the libraries they test keep -O1.
if(CLIENT_SANITIZE)
  set(CLIENT_TEST_OPTIONS -O0)
else()
  set(CLIENT_TEST_OPTIONS)
endif()

# The seed of the whole-program runs of client_test; another seed shows another order.
set(CLIENT_SHUFFLE_SEED 7 CACHE STRING "gtest_random_seed of the shuffled whole-program test runs")

# client_test(<name> SOURCES ... [DEPS ...]): a GoogleTest program registered with CTest: each
# test in a process of its own, and the whole program twice more in one process, its tests in
# shuffled order (<name>.shuffled, label "shuffled") and in file order (<name>.inorder, label
# "inorder"), so that state one test leaves behind for another fails the suite.
function(client_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # A program of several test files compiles them in units too.
  list(LENGTH ARG_SOURCES count)
  if(count GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${CLIENT_UNITY})
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${CLIENT_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    CLIENT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" CLIENT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_compile_options(${name} PRIVATE ${CLIENT_TEST_OPTIONS})
  # Tests of the whole client reuse one precompiled client fixture, the others the
  # GoogleTest headers.
  if(CLIENT_PCH)
    if(app IN_LIST ARG_DEPS)
      set(donor client_pch_apptest)
      set(headers ${CLIENT_PCH_TEST_HEADERS} ${CMAKE_SOURCE_DIR}/tests/app/ClientFixture.h)
      set(libs app testsupport)
    else()
      set(donor client_pch_test)
      set(headers ${CLIENT_PCH_TEST_HEADERS})
      set(libs nlohmann_json::nlohmann_json protobuf::libprotobuf)
    endif()
    if(NOT TARGET ${donor})
      _client_pch_donor(${donor} "${headers}" ${libs} GTest::gtest GTest::gmock)
      target_compile_options(${donor} PRIVATE ${CLIENT_WARNINGS})
      target_include_directories(${donor} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
      target_compile_definitions(${donor} PRIVATE
        CLIENT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" CLIENT_BINARY_DIR="${CMAKE_BINARY_DIR}")
      target_compile_options(${donor} PRIVATE ${CLIENT_TEST_OPTIONS})
    endif()
    _client_use_pch(${name} ${donor})
  endif()
  set(env "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${env}")
  add_test(NAME ${name}.shuffled COMMAND ${name} --gtest_shuffle --gtest_random_seed=${CLIENT_SHUFFLE_SEED})
  set_tests_properties(${name}.shuffled PROPERTIES ENVIRONMENT "${env}" LABELS shuffled)
  add_test(NAME ${name}.inorder COMMAND ${name})
  set_tests_properties(${name}.inorder PROPERTIES ENVIRONMENT "${env}" LABELS inorder)
endfunction()

# client_bench(<name> SOURCES ... [DEPS ...]): a Google Benchmark program under bench/.
function(client_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${CLIENT_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} client_allocator benchmark::benchmark benchmark::benchmark_main)
endfunction()

# client_proto_library(<name> DIR <subdir of proto/> [DEPS ...]): generated code of one schema family.
function(client_proto_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB protos CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/proto/${ARG_DIR}/*.proto)
  add_library(${name} ${CLIENT_LIBRARY_TYPE} ${protos})
  target_link_libraries(${name} PUBLIC protobuf::libprotobuf ${ARG_DEPS})
  target_include_directories(${name} PUBLIC ${CMAKE_BINARY_DIR}/proto)
  # Generated code needs no debug information of its own.
  target_compile_options(${name} PRIVATE -g0)
  # In units of several files too (half the generated code's compile time). Every generated file
  # has two file-local tables of the same names, so a unit renames them file by file, after the
  # protobuf header with a field of that name. The renaming reaches the generated headers a unit
  # reads, of every family: once any schema uses either name, the code is compiled file by file.
  # Decided once for all families; a schema's edit decides it again.
  get_property(clash_decided GLOBAL PROPERTY CLIENT_PROTO_NAME_CLASH SET)
  if(NOT clash_decided)
    file(GLOB all_protos CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/proto/*/*.proto)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${all_protos})
    set(uses_all)
    foreach(proto IN LISTS all_protos)
      file(STRINGS ${proto} uses REGEX "(^|[^A-Za-z0-9_])(schemas|file_default_instances)([^A-Za-z0-9_]|$)")
      list(APPEND uses_all ${uses})
    endforeach()
    set_property(GLOBAL PROPERTY CLIENT_PROTO_NAME_CLASH "${uses_all}")
  endif()
  get_property(clash GLOBAL PROPERTY CLIENT_PROTO_NAME_CLASH)
  if(NOT clash)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${CLIENT_UNITY} UNITY_BUILD_UNIQUE_ID CLIENT_PROTO_FILE_ID
      UNITY_BUILD_CODE_BEFORE_INCLUDE [=[
#include <google/protobuf/generated_message_reflection.h>
#define CLIENT_PROTO_PASTE(name, id) name##_##id
#define CLIENT_PROTO_LOCAL(name, id) CLIENT_PROTO_PASTE(name, id)
#define schemas CLIENT_PROTO_LOCAL(schemas, CLIENT_PROTO_FILE_ID)
#define file_default_instances CLIENT_PROTO_LOCAL(file_default_instances, CLIENT_PROTO_FILE_ID)]=]
      UNITY_BUILD_CODE_AFTER_INCLUDE [=[
#undef schemas
#undef file_default_instances
#undef CLIENT_PROTO_LOCAL
#undef CLIENT_PROTO_PASTE]=])
  endif()
  if(CLIENT_PCH)
    if(NOT TARGET client_pch_proto)
      _client_pch_donor(client_pch_proto "${CLIENT_PCH_PROTO_HEADERS}" protobuf::libprotobuf)
      target_compile_options(client_pch_proto PRIVATE -g0)
      set_target_properties(client_pch_proto PROPERTIES POSITION_INDEPENDENT_CODE ${CLIENT_SHARED_LIBS})
    endif()
    _client_use_pch(${name} client_pch_proto)
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  endif()
  protobuf_generate(TARGET ${name} LANGUAGE cpp
    IMPORT_DIRS ${CMAKE_SOURCE_DIR}/proto
    PROTOC_OUT_DIR ${CMAKE_BINARY_DIR}/proto)
  string(REPLACE ";" " " deps_text "${ARG_DEPS}")
  set_property(GLOBAL APPEND PROPERTY CLIENT_LAYER_TABLE "${name} proto/${ARG_DIR} ${deps_text}")
  set_property(GLOBAL APPEND PROPERTY CLIENT_PROJECT_LIBS ${name})
endfunction()

# client_add_child_lists([RECURSE]): adds every subfolder of the current folder that has a
# CMakeLists.txt (at any depth with RECURSE), in name order.
function(client_add_child_lists)
  cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */CMakeLists.txt)
  else()
    file(GLOB lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */CMakeLists.txt)
  endif()
  list(SORT lists)
  foreach(list IN LISTS lists)
    get_filename_component(dir ${list} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
