# Shared settings and one helper per kind of target.

# Compile settings of every target of ours. Each step of the formatters' arithmetic
# decides the last digit, so no contraction into fused multiply-adds.
function(riravu_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -ffp-contract=off)
  if(RIRAVUDEZAZ_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A shared library with a SONAME, hidden visibility and an export list.
function(riravu_add_shared_library target)
  cmake_parse_arguments(ARG "" "EXPORT_MAP" "SOURCES" ${ARGN})
  # WebAssembly has no shared libraries: the module links them statically.
  if(EMSCRIPTEN)
    add_library(${target} STATIC ${ARG_SOURCES})
  else()
    add_library(${target} SHARED ${ARG_SOURCES})
  endif()
  add_library(RiravuDezaz::${target} ALIAS ${target})
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
  target_compile_features(${target} PUBLIC cxx_std_20)
  riravu_target_defaults(${target})
  if(ARG_EXPORT_MAP)
    target_link_options(${target} PRIVATE "LINKER:--version-script=${ARG_EXPORT_MAP}")
    # Sanitized shared libraries leave the sanitizer runtime to the executable.
    if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
      target_link_options(${target} PRIVATE "LINKER:--no-undefined")
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ARG_EXPORT_MAP})
  endif()
endfunction()

# A GoogleTest program whose tests CTest lists one by one, by name. With
# COMMA the suites whose name ends in "Comma" run in processes started with
# --decimal-separator=, and the others without it: the separator is set once,
# before anything reads it. PROPERTIES are set on every listed test.
function(riravu_add_test name)
  cmake_parse_arguments(ARG "COMMA" "" "SOURCES;LIBRARIES;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE riravu_test_support ${ARG_LIBRARIES})
  riravu_target_defaults(${name})
  # The tests are listed just before CTest runs them, not at build time, so a
  # sanitized program that cannot run during the build breaks nothing. A test
  # that skips itself shows as skipped, not passed.
  set(skipped PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" ${ARG_PROPERTIES})
  if(ARG_COMMA)
    gtest_discover_tests(${name} TEST_FILTER "-*Comma.*" DISCOVERY_MODE PRE_TEST ${skipped})
    gtest_discover_tests(${name} TEST_FILTER "*Comma.*" EXTRA_ARGS --decimal-separator=,
                         DISCOVERY_MODE PRE_TEST ${skipped})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST ${skipped})
  endif()
endfunction()

# A Google Benchmark program.
function(riravu_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE RiravuDezaz::RiravuDezaz benchmark::benchmark)
  riravu_target_defaults(${name})
endfunction()

# A fuzz target <name>_fuzzer from fuzz/<name>_fuzzer.cpp. It links libFuzzer
# when RIRAVU_HAVE_LIBFUZZER is set, and the corpus replayer otherwise; with
# tests on, CTest replays fuzz/corpus/<name>/ through it.
function(riravu_add_fuzzer name)
  set(target ${name}_fuzzer)
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  if(RIRAVU_HAVE_LIBFUZZER)
    add_executable(${target} ${target}.cpp)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set(replay ${target} -runs=0 ${corpus})
  else()
    add_executable(${target} ${target}.cpp replay_main.cpp)
    set(replay ${target} ${corpus})
  endif()
  target_link_libraries(${target} PRIVATE RiravuDezaz::RiravuDezaz)
  riravu_target_defaults(${target})
  if(RIRAVUDEZAZ_BUILD_TESTS)
    if(NOT IS_DIRECTORY ${corpus})
      message(FATAL_ERROR "fuzz target ${name} has no seeds in ${corpus}")
    endif()
    add_test(NAME ${target}_replay COMMAND ${replay})
  endif()
endfunction()
