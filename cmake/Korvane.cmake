# Build helpers shared by every library, program and test executable.

if(KORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer cannot share a process with AddressSanitizer; the tsan preset
# turns KORVANE_SANITIZE off and this on, for runs by hand of threaded cases.
option(KORVANE_TSAN "Build with ThreadSanitizer (not with KORVANE_SANITIZE)" OFF)
if(KORVANE_TSAN)
  if(KORVANE_SANITIZE)
    message(FATAL_ERROR "KORVANE_TSAN and KORVANE_SANITIZE cannot be on together")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The linker: KORVANE_LINKER names one that the compiler takes as
# -fuse-ld=<name>. The presets choose lld (scripts/packages.txt installs it),
# which links the sanitised test programs several times faster than the
# default linker; a build without it installed links with the default.
# Debian 12's mold is not used: it can place a thread-local .tbss just before
# the page where the first writable segment starts, so the read-only-after-
# relocation range begins on an unmapped page and the program fails to load
# ("cannot apply additional memory protection after relocation"), depending
# only on section sizes.
set(KORVANE_LINKER "" CACHE STRING "Linker given to the compiler as -fuse-ld=<name>; empty for the default")
if(KORVANE_LINKER)
  include(CheckLinkerFlag)
  string(MAKE_C_IDENTIFIER "KORVANE_HAS_LINKER_${KORVANE_LINKER}" has_linker)
  check_linker_flag(CXX -fuse-ld=${KORVANE_LINKER} ${has_linker})
  if(${has_linker})
    add_link_options(-fuse-ld=${KORVANE_LINKER})
  else()
    message(WARNING "The linker ${KORVANE_LINKER} is not installed: linking with the default one")
  endif()
endif()

# A shared library's calls to its own functions bind to them when it is
# linked, not through the dynamic linker when a program starts: a sanitised
# test program loads about twenty of our libraries, and relocating them is a
# third of its start (korbench_tests: a quarter fewer symbol lookups, a third
# less time relocating). Nothing here replaces one library's function from
# another, which is all this gives up; data symbols (a template's static
# member, a function's static object) still bind once for the process.
function(korvane_bind_functions_locally target)
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
endfunction()

function(korvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KORVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# korvane_library(<name> [STATIC] SOURCES <files...> [LIBS <public deps...>]
#                 [PRIVATE_LIBS <private deps...>])
# A deliverable or platform library. Shared unless STATIC is given. Includes are
# written from the repository root, so the root is the public include folder.
function(korvane_library name)
  cmake_parse_arguments(K "STATIC" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  if(K_STATIC)
    add_library(${name} STATIC ${K_SOURCES})
  else()
    add_library(${name} SHARED ${K_SOURCES})
    korvane_bind_functions_locally(${name})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${K_LIBS} PRIVATE ${K_PRIVATE_LIBS})
  korvane_warnings(${name})
  # Unity batches of sixteen sources rather than CMake's eight: a library
  # batch spends most of its time reading the same headers, so one batch of
  # sixteen costs less than two of eight (gpk: 14 % less processor time, 5-25 %
  # in pairs of batches measured apart). A source's file-local helpers
  # share a batch's anonymous namespace with fifteen others: where a name would
  # clash, the helpers go into a namespace named after their file.
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# korvane_program(<name> SOURCES <files...> [LIBS <deps...>])
function(korvane_program name)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${K_LIBS})
  korvane_warnings(${name})
endfunction()

# korvane_tests(<label> SOURCES <files...> [LIBS <deps...>])
# One GoogleTest executable per library, named <label>_tests, registered with
# CTest under the label. The shared test main gives each test program its own
# KORVANE_HOME and TMP inside the build tree, so no test touches the user's
# settings.
#
# CTest runs the program as a few shards, <label>.<i>of<n>, each a process that
# runs every n-th test: a sanitised process takes up to a second to start,
# longer than most tests, so a process per test would spend most of a run
# starting programs. Larger programs get more shards, up to eight, so that the
# shards still spread over the machine's cores; SHARDS sets the number for a
# program whose tests are long (the studio's, which start the studio itself
# many times, take more than eight, so that no shard comes near CTest's
# time-out on two cores). Run one test by hand with the
# program and --gtest_filter.
function(korvane_tests label)
  cmake_parse_arguments(K "" "SHARDS" "SOURCES;LIBS;ALONE" ${ARGN})
  set(exe ${label}_tests)
  if(NOT K_SOURCES)
    return()
  endif()
  set(home ${CMAKE_BINARY_DIR}/test-home/${label})
  file(MAKE_DIRECTORY ${home}/tmp)
  add_executable(${exe} ${K_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/test_main.cpp
                        ${PROJECT_SOURCE_DIR}/cmake/lsan_suppressions.cpp)
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${exe} PRIVATE
    KORVANE_TEST_HOME="${home}"
    KORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KORVANE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(${exe} PRIVATE ${K_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  korvane_warnings(${exe})
  # The test program's own code is compiled with AddressSanitizer but without
  # UndefinedBehaviorSanitizer's checks, which cost a third of the compile time
  # of test batches full of GoogleTest assertions (the axl, dblink, dockui and
  # gpk test programs: 674 s of processor time -> 446 s; korbench_tests
  # unity_1: 56 s -> 40 s). The libraries and programs under test keep both:
  # undefined behaviour in a library still fails the test that reaches it, and
  # the test program links both run-times, so every allocation is checked and
  # leaks are reported.
  if(KORVANE_SANITIZE)
    target_compile_options(${exe} PRIVATE -fno-sanitize=undefined)
  endif()
  # A test source keeps its helpers in `namespace KORVANE_FILE_NAMESPACE`: an
  # anonymous namespace in a normal build, and one named after the file in a
  # unity build, which compiles a program's sources a batch at a time, where
  # the helpers of different files would otherwise clash.
  # With their helpers apart, test sources take larger batches than libraries.
  if(CMAKE_UNITY_BUILD)
    set_target_properties(${exe} PROPERTIES UNITY_BUILD_UNIQUE_ID KORVANE_FILE_NAMESPACE
                                            UNITY_BUILD_BATCH_SIZE 32)
  else()
    target_compile_definitions(${exe} PRIVATE KORVANE_FILE_NAMESPACE=)
  endif()
  list(LENGTH K_SOURCES files)
  math(EXPR shards "(${files} + 7) / 8")
  if(shards GREATER 8)
    set(shards 8)
  endif()
  if(K_SHARDS)
    set(shards ${K_SHARDS})
  endif()
  # A suite named under ALONE (a long journey through several programs) is a
  # test of its own, LABEL.SUITE, left out of the shards: it neither makes one
  # shard the longest nor hides among the others when it fails; its COST
  # has CTest start it among the first.
  set(alone)
  foreach(suite IN LISTS K_ALONE)
    list(APPEND alone --korvane_alone=${suite})
    add_test(NAME ${label}.${suite} COMMAND ${exe} --gtest_filter=${suite}.*
             WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${label}.${suite} PROPERTIES LABELS ${label} COST 100)
  endforeach()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(name ${label}.${number}of${shards})
    add_test(NAME ${name} COMMAND ${exe} --korvane_shard=${index}/${shards} ${alone}
             WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES LABELS ${label})
    if(DEFINED KORVANE_SHARD_SECONDS_${label})
      set_tests_properties(${name} PROPERTIES COST ${KORVANE_SHARD_SECONDS_${label}})
    endif()
  endforeach()
endfunction()

# About how long one shard of the slowest test programs runs on two cores,
# in seconds, as CTest's COST: CTest starts the dearest tests first, so that
# the short ones fill the processors at the end of the run instead of a long
# shard started last running alone (a fresh clone has no timings of its own
# for CTest to order by). Measured runs, rounded; a program left out costs 0.
set(KORVANE_SHARD_SECONDS_korbench 75)
set(KORVANE_SHARD_SECONDS_dblink 70)
set(KORVANE_SHARD_SECONDS_korweb 80)
set(KORVANE_SHARD_SECONDS_sqlmodel 60)
set(KORVANE_SHARD_SECONDS_korviewer4 50)
set(KORVANE_SHARD_SECONDS_korscope 40)
