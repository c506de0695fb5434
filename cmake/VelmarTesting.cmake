# Helpers that register test executables, fuzz entry points and benchmarks the same way everywhere.

include(GoogleTest)

set(VELMAR_FIXTURE_DIR ${PROJECT_SOURCE_DIR}/tests/fixtures)
set(VELMAR_CORPUS_DIR ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus)

# Environment every test process gets: headless Qt, sanitizers that stop at the first report and
# detect leaks, the fixture folder.
set(VELMAR_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1"
    "LSAN_OPTIONS=report_objects=1"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "VELMAR_FIXTURES=${VELMAR_FIXTURE_DIR}")

# GCC 12, optimising test code full of string concatenations and std::optional values, reports
# overlapping copies and reads of uninitialised values that cannot happen (false positives of its
# -Wrestrict and -Wmaybe-uninitialized after inlining); the optimised test targets leave those two
# out. Debug builds, where the project's -Werror holds, keep them.
function(velmar_quiet_test_warnings target)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE
            "$<$<NOT:$<CONFIG:Debug>>:-Wno-restrict;-Wno-maybe-uninitialized>")
    endif()
endfunction()

# velmar_add_test_executable(<name> SOURCES <files...> LIBS <targets...> [TIMEOUT <seconds>])
#
# Builds one GoogleTest executable and registers each of its tests with CTest. Tests find their
# fixtures through the macro VELMAR_FIXTURES and make their own temporary folders
# (tests/support/temp_dir.h).
function(velmar_add_test_executable name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT VELMAR_TESTS)
        return()
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} velmar_test_support GTest::gmock
                                          GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE VELMAR_FIXTURES="${VELMAR_FIXTURE_DIR}")
    velmar_quiet_test_warnings(${name})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        PROPERTIES ENVIRONMENT "${VELMAR_TEST_ENVIRONMENT}" TIMEOUT ${ARG_TIMEOUT})
endfunction()

# velmar_add_fuzzer(<reader> SOURCES <files...> LIBS <targets...>)
#
# The entry point tests/fuzz/<reader>_fuzz.cpp defines LLVMFuzzerTestOneInput. With VELMAR_FUZZ it
# becomes a libFuzzer binary <reader>_fuzz; otherwise it is linked with a replay main and CTest
# feeds it every file of tests/fuzz/corpus/<reader>/ under the build's sanitizers.
function(velmar_add_fuzzer reader)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    set(target ${reader}_fuzz)
    set(corpus ${VELMAR_CORPUS_DIR}/${reader})
    if(NOT EXISTS ${corpus})
        message(FATAL_ERROR "fuzz target ${target}: no seed corpus in ${corpus}")
    endif()
    if(VELMAR_FUZZ)
        add_executable(${target} ${ARG_SOURCES})
        target_link_libraries(${target} PRIVATE ${ARG_LIBS})
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
        add_dependencies(fuzzers ${target})
        set_property(GLOBAL APPEND PROPERTY VELMAR_FUZZERS "${target}|${corpus}")
    elseif(VELMAR_TESTS)
        add_executable(${target} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
        target_link_libraries(${target} PRIVATE ${ARG_LIBS})
        velmar_quiet_test_warnings(${target})
        add_test(NAME ${target}.corpus COMMAND ${target} ${corpus})
        set_tests_properties(${target}.corpus PROPERTIES
            ENVIRONMENT "${VELMAR_TEST_ENVIRONMENT}" TIMEOUT 300)
    endif()
endfunction()

# velmar_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
function(velmar_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
    target_compile_definitions(${name} PRIVATE VELMAR_FIXTURES="${VELMAR_FIXTURE_DIR}")
endfunction()
