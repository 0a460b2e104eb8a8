# Fuzz entry points: every reader of files, packets and requests has one.
#
# An entry point is a source file that defines
#
#   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
#
# and hands the bytes to one reader; it must return 0 and may neither leak nor
# let an exception escape for any input. korvane_fuzzer() builds two programs
# from it:
#
# - <name>_replay, always: runs the entry point once over every file of the
#   committed corpus folder and is registered with CTest (labels fuzz-replay
#   and, when given, the library's label), so that every test run, CI's under
#   AddressSanitizer and UndefinedBehaviorSanitizer included, replays the
#   corpus. It also takes files or folders on its command line, to replay a
#   crash that a long run found.
# - <name>_fuzzer, with -DKORVANE_FUZZ=ON and a compiler that has libFuzzer
#   (clang): the coverage-guided fuzzer for long runs outside CI. The whole
#   build is then instrumented for coverage (-fsanitize=fuzzer-no-link), so
#   the libraries under test guide the search too.
#
# A long run, with a scratch folder first so that new inputs land there and
# the committed corpus only seeds it:
#
#   cmake --preset dev -B build/fuzz -DKORVANE_FUZZ=ON \
#         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
#   cmake --build build/fuzz --target <name>_fuzzer
#   mkdir -p /tmp/<name> && build/fuzz/bin/<name>_fuzzer -max_total_time=3600 \
#         -rss_limit_mb=2048 /tmp/<name> <folder>/fuzz/corpus/<reader>
#
# scripts/fuzz.sh does all of this: it configures build/fuzz with clang,
# builds every <name>_fuzzer and, given a number of seconds, runs each for
# that long (build/fuzz/fuzzers.txt lists each fuzzer with its corpus).
#
# A crash leaves crash-<hash> in the working folder; <name>_replay crash-<hash>
# replays it in any build, and a small input that shows it belongs in the
# committed corpus.

option(KORVANE_FUZZ "Build libFuzzer programs beside the corpus replays (clang only)" OFF)

set(KORVANE_FUZZ_REPLAY_MAIN ${CMAKE_CURRENT_LIST_DIR}/fuzz_replay_main.cpp)

if(KORVANE_FUZZ)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
  ]] KORVANE_HAS_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(KORVANE_HAS_LIBFUZZER)
    add_compile_options(-fsanitize=fuzzer-no-link)
    # Each fuzzer and its corpus, a line each, for scripts/fuzz.sh.
    file(WRITE ${CMAKE_BINARY_DIR}/fuzzers.txt "")
  else()
    message(WARNING "KORVANE_FUZZ is on, but ${CMAKE_CXX_COMPILER} has no libFuzzer "
                    "(-fsanitize=fuzzer): only the corpus replays are built. "
                    "Configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang.")
  endif()
endif()

# The replays' shared main and the font libraries' leak suppressions, compiled
# once for all the replays rather than into each of them (datapak_row_replay's
# batch: 9.2 s of processor time with them, 5.8 s without; fifty replays).
add_library(korvane_fuzz_replay_main OBJECT ${KORVANE_FUZZ_REPLAY_MAIN}
                                            ${CMAKE_CURRENT_LIST_DIR}/lsan_suppressions.cpp)
korvane_warnings(korvane_fuzz_replay_main)

# korvane_fuzzer(<name> SOURCES <entry.cpp...> LIBS <libs...> CORPUS <folder>
#                [LABEL <library label>])
function(korvane_fuzzer name)
  cmake_parse_arguments(K "" "CORPUS;LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT K_SOURCES OR NOT K_CORPUS)
    message(FATAL_ERROR "korvane_fuzzer(${name}) needs SOURCES and CORPUS")
  endif()
  get_filename_component(corpus ${K_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "korvane_fuzzer(${name}): no corpus folder ${corpus}")
  endif()

  set(replay ${name}_replay)
  add_executable(${replay} ${K_SOURCES})
  target_link_libraries(${replay} PRIVATE korvane_fuzz_replay_main)
  target_include_directories(${replay} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${replay} PRIVATE ${K_LIBS})
  korvane_warnings(${replay})
  set(labels fuzz-replay)
  if(K_LABEL)
    list(APPEND labels ${K_LABEL})
  endif()
  set(home ${CMAKE_BINARY_DIR}/test-home/${replay})
  file(MAKE_DIRECTORY ${home}/tmp)
  add_test(NAME ${replay} COMMAND ${replay} ${corpus})
  set_tests_properties(${replay} PROPERTIES
    LABELS "${labels}"
    ENVIRONMENT "KORVANE_HOME=${home};TMP=${home}/tmp;ODBCSYSINI=${home}/odbc;ODBCINI=${home}/odbc/user-odbc.ini")

  if(KORVANE_HAS_LIBFUZZER)
    set(fuzzer ${name}_fuzzer)
    # The font libraries' process-lifetime caches are no leaks of the reader.
    add_executable(${fuzzer} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/lsan_suppressions.cpp ${K_SOURCES})
    target_include_directories(${fuzzer} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${fuzzer} PRIVATE ${K_LIBS})
    target_compile_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
    target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
    korvane_warnings(${fuzzer})
    file(APPEND ${CMAKE_BINARY_DIR}/fuzzers.txt "${fuzzer} ${corpus}\n")
  endif()
endfunction()
