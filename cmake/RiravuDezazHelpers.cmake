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
  add_library(${target} SHARED ${ARG_SOURCES})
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

# A GoogleTest program registered with CTest. With COMMA it is registered
# twice: once with '.' as the decimal separator, running every suite but those
# whose name ends in "Comma", and once more with ',' running only those.
function(riravu_add_test name)
  cmake_parse_arguments(ARG "COMMA" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE riravu_test_main RiravuDezaz::RiravuDezaz
                                        ${ARG_LIBRARIES})
  riravu_target_defaults(${name})
  if(ARG_COMMA)
    add_test(NAME ${name} COMMAND ${name} --gtest_filter=-*Comma.*)
    add_test(NAME ${name}_comma COMMAND ${name} --decimal-separator=, --gtest_filter=*Comma.*)
  else()
    add_test(NAME ${name} COMMAND ${name})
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
