# Helpers shared by every folder's CMakeLists.txt.
include_guard(GLOBAL)

# Extra compile options of the test sources (not of the libraries they test), e.g. -O0 in a
# sanitizer build whose libraries are optimised: test sources compile twice as fast unoptimised.
set(MT_TEST_COMPILE_OPTIONS "" CACHE STRING "Compile options of the test sources")
option(MT_TEST_PCH "Precompile GoogleTest and the common standard headers for the tests" ON)

# Compile settings every test source shares; the precompiled header is only valid for sources
# compiled with the same options and definitions.
function(mt_test_compile_settings target)
  # -fPIC as Qt asks of whatever links it, so that tests with and without Qt share one header.
  target_compile_options(${target} PRIVATE ${MT_TEST_COMPILE_OPTIONS} -fPIC)
  if(FUZZ)
    # Coverage feedback is for the code under fuzzing; test code does not need it.
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  target_compile_definitions(${target} PRIVATE
    MT_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MT_BINARY_DIR="${PROJECT_BINARY_DIR}"
    MT_PROGRAM_DIR="${MT_PROGRAM_DIR}" MT_SHARED_DIR="${PROJECT_SOURCE_DIR}/../shared")
endfunction()

# Made once, on first use:
# - mt_test_environment, an object linked into every test and fuzz executable: the sanitizer
#   settings and the leak suppressions of tests/lsan.supp compiled in, so that a test binary run
#   by hand behaves as it does under ctest (see tests/test_environment.cpp);
# - mt_test_pch, an empty test whose precompiled header every test reuses.
function(mt_test_support)
  if(TARGET mt_test_environment)
    return()
  endif()
  file(READ ${PROJECT_SOURCE_DIR}/tests/lsan.supp MT_LSAN_SUPPRESSIONS)
  configure_file(${PROJECT_SOURCE_DIR}/tests/lsan_suppressions.h.in
                 ${PROJECT_BINARY_DIR}/tests/lsan_suppressions.h @ONLY)
  add_library(mt_test_environment OBJECT ${PROJECT_SOURCE_DIR}/tests/test_environment.cpp)
  target_include_directories(mt_test_environment PRIVATE ${PROJECT_BINARY_DIR}/tests)
  if(BUILD_TESTING AND MT_TEST_PCH)
    find_package(GTest REQUIRED)
    file(WRITE ${PROJECT_BINARY_DIR}/tests/pch_carrier.cpp "// Carries the tests' precompiled header.\n")
    add_executable(mt_test_pch ${PROJECT_BINARY_DIR}/tests/pch_carrier.cpp)
    target_link_libraries(mt_test_pch PRIVATE GTest::gtest GTest::gtest_main)
    mt_test_compile_settings(mt_test_pch)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(mt_test_pch PRIVATE -Xclang -fno-pch-timestamp)  # for ccache
    endif()
    target_precompile_headers(mt_test_pch PRIVATE
      <gtest/gtest.h> <algorithm> <cstdint> <cstring> <filesystem> <fstream> <functional> <map>
      <memory> <string> <vector>)
  endif()
endfunction()

# The parts of the program folder besides the executable and its backends: the language modules,
# the INI files, the pictures, the demo title and movie, the hint list and the sample activity.
set(MT_PROGRAM_FOLDER_PARTS EngRes EngGRES program_data kestrel_bitmaps demo_title demo_movie hint_list
    testgame_sample)

# mt_needs_program_folder(<target> [<more targets>...])
# Makes the program folder's parts, and the other named targets, before <target>; a part that is
# left out of this build (MT_SKIP) is left out here too.
function(mt_needs_program_folder target)
  foreach(part IN LISTS MT_PROGRAM_FOLDER_PARTS ARGN)
    if(TARGET ${part})
      add_dependencies(${target} ${part})
    endif()
  endforeach()
endfunction()

# mt_link_learner(<target> <libs...>)
# The learner data is reached through the interfaces the shell declares (shell/LearnerService.h),
# which the learner library installs when it is loaded. A test, fuzz or bench target that links the
# shell or a library above it links the learner library too, so that it runs with the learner data as
# the program does.
function(mt_link_learner target)
  set(above_learner_seam shell screens sound video activities activity_screens web)
  foreach(lib IN LISTS ARGN)
    if(lib IN_LIST above_learner_seam AND TARGET learner)
      target_link_libraries(${target} PRIVATE learner)
      return()
    endif()
  endforeach()
endfunction()

# mt_test(<name> SOURCES <files...> LIBS <libs...> [LABELS <labels...>] [PROGRAM_FOLDER])
# A GoogleTest executable registered with CTest as one test, run on Qt's offscreen platform
# with its working folder set to its own build folder. PROGRAM_FOLDER: the test runs on the built
# program folder (MT_PROGRAM_DIR), which is then made before it.
function(mt_test name)
  cmake_parse_arguments(T "PROGRAM_FOLDER" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  find_package(GTest REQUIRED)
  mt_test_support()
  add_executable(${name} ${T_SOURCES})
  # One file or a few: a unity build of a test would only merge the file-local helpers of its files.
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE ${T_LIBS} mt_test_environment GTest::gtest GTest::gtest_main GTest::gmock)
  mt_link_learner(${name} ${T_LIBS})
  mt_test_compile_settings(${name})
  if(TARGET mt_test_pch)
    target_precompile_headers(${name} REUSE_FROM mt_test_pch)
  endif()
  if(T_PROGRAM_FOLDER)
    mt_needs_program_folder(${name})
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${T_LABELS}")
endfunction()

# mt_fuzzer(<name> SOURCES <files...> LIBS <libs...> CORPUS <folder> [SECONDS <n>])
# A libFuzzer target (LLVMFuzzerTestOneInput) with its seed corpus. Two tests come of it:
#  - <name> (label "seeds") runs the target once over every seed, in every build;
#  - <name>.libfuzzer (label "fuzz", only with FUZZ=ON) fuzzes from the seeds for
#    $MT_FUZZ_SECONDS seconds, or SECONDS (default 20) when that is not set; scripts/test.sh
#    divides its fuzzing budget among the targets this way.
# With FUZZ=ON the executable is linked with libFuzzer; otherwise tests/fuzz_driver.cpp stands in
# for it and feeds it the seeds.
function(mt_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 20)
  endif()
  mt_test_support()
  add_executable(${name} ${F_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE ${F_LIBS} mt_test_environment)
  mt_link_learner(${name} ${F_LIBS})
  set_property(GLOBAL APPEND PROPERTY MT_FUZZERS ${name})
  if(FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz_driver.cpp)
  endif()
  if(NOT BUILD_TESTING AND NOT FUZZ)
    return()
  endif()
  if(FUZZ)
    # -runs=0: every seed is run once (files up to 16 MiB whole), then libFuzzer stops.
    add_test(NAME ${name} COMMAND ${name} -runs=0 -max_len=16777216 ${F_CORPUS})
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    add_test(NAME ${name}.libfuzzer
      COMMAND sh -c "mkdir -p '${work}' && exec '$<TARGET_FILE:${name}>' -max_total_time=\${MT_FUZZ_SECONDS:-${F_SECONDS}} -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 '${work}' '${F_CORPUS}'")
    set_tests_properties(${name}.libfuzzer PROPERTIES LABELS fuzz ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    add_test(NAME ${name} COMMAND ${name} ${F_CORPUS})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS seeds ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# mt_bench(<name> SOURCES <files...> LIBS <libs...> [PROGRAM_FOLDER])
# PROGRAM_FOLDER: the benchmark runs on the built program folder, as mt_test's option says.
function(mt_bench name)
  cmake_parse_arguments(B "PROGRAM_FOLDER" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  mt_link_learner(${name} ${B_LIBS})
  target_compile_definitions(${name} PRIVATE MT_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(B_PROGRAM_FOLDER)
    target_compile_definitions(${name} PRIVATE MT_PROGRAM_DIR="${MT_PROGRAM_DIR}")
    mt_needs_program_folder(${name})
  endif()
endfunction()

# mt_program_executable(<target>): the program's libraries linked into an executable as code of its
# own, in the order the libraries build on one another (their static objects are made in that order,
# as the loader would make them library by library), and their symbols exported for the activity
# modules and the backends, which leave them to the program that loads them. Loading fifteen shared
# libraries and looking every symbol up through all of them cost the start several milliseconds.
# The libraries stay shared for the tests and tools.
function(mt_program_executable target)
  get_property(libraries GLOBAL PROPERTY MT_PROGRAM_LIBRARIES)
  get_target_property(sources ${target} SOURCES)
  set_target_properties(${target} PROPERTIES SOURCES "" ENABLE_EXPORTS ON)
  foreach(lib IN LISTS libraries)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${lib}>)
    add_dependencies(${target} ${lib})
  endforeach()
  # The executable's own sources last: its static objects (the application object) come after the
  # libraries' ones.
  target_sources(${target} PRIVATE ${sources})
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets PkgConfig::FONTCONFIG ${CMAKE_DL_LIBS})
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt.
function(mt_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(NOT child IN_LIST MT_SKIP AND IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
