# Shared build settings for every Vellomir target.

set(VELLOMIR_WARNINGS -Wall -Wextra -Wpedantic)
if(VELLOMIR_WERROR)
  list(APPEND VELLOMIR_WARNINGS -Werror)
endif()

# The lock check: Clang's thread-safety analysis over the annotations of
# platform/system/thread_annotations.h, its findings errors and nothing else, so
# that Clang's other opinions of code that GCC builds cleanly fail nothing.
if(VELLOMIR_THREAD_SAFETY)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELLOMIR_THREAD_SAFETY needs Clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  set(VELLOMIR_WARNINGS -Wthread-safety -Werror=thread-safety)
endif()

# The libFuzzer build: every fuzz target linked with libFuzzer's own driver
# for a long, coverage-guided search (scripts/fuzz.sh), and everything it
# links built with coverage counters, AddressSanitizer and
# UndefinedBehaviorSanitizer, any finding fatal. A build of its own.
if(VELLOMIR_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELLOMIR_LIBFUZZER needs Clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  if(NOT VELLOMIR_SANITIZE STREQUAL "")
    message(FATAL_ERROR "VELLOMIR_LIBFUZZER brings its own sanitizers: leave VELLOMIR_SANITIZE empty")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(VELLOMIR_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(VELLOMIR_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT VELLOMIR_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VELLOMIR_SANITIZE must be empty, address or thread")
endif()

# vellomir_library(NAME [DEPS lib...] [SYSTEM_DEPS lib...])
# A static library of every .cpp in the current folder (sub-folders included).
function(vellomir_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VELLOMIR_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_SYSTEM_DEPS})
endfunction()

# vellomir_tests(FOLDER DEPS lib...)
# tests/FOLDER/*_test.cpp become FOLDER_tests; *_thread_test.cpp become
# FOLDER_thread_tests, labelled "threads" so that the ThreadSanitizer build runs them.
function(vellomir_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB_RECURSE threaded CONFIGURE_DEPENDS ${dir}/*_thread_test.cpp)
  set(plain ${all})
  if(threaded)
    list(REMOVE_ITEM plain ${threaded})
  endif()
  foreach(kind plain threaded)
    if(NOT ${kind})
      continue()
    endif()
    if(kind STREQUAL "plain")
      set(target ${folder}_tests)
      set(labels ${folder})
    else()
      set(target ${folder}_thread_tests)
      # One label only: gtest_discover_tests cannot pass a list through.
      set(labels threads)
    endif()
    add_executable(${target} ${${kind}})
    target_compile_options(${target} PRIVATE ${VELLOMIR_WARNINGS})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock)
    gtest_discover_tests(${target}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS "${labels}" TIMEOUT 300)
    if(kind STREQUAL "threaded")
      add_dependencies(thread_tests ${target})
    endif()
  endforeach()
endfunction()

# vellomir_fuzz_target(NAME SOURCES file... DEPS lib... [MUTATIONS n])
# A fuzz target: SOURCES define LLVMFuzzerTestOneInput (bytes in, through the
# real entry point). It is linked with tests/fuzz/fuzz_driver.cpp into fuzz_NAME,
# and the test fuzz_NAME runs the seeds in tests/fuzz/corpus/NAME/ and a fixed,
# seeded number of mutations of them (1000 unless told), in every build, so that
# the sanitizer builds run them too. In the libFuzzer build fuzz_NAME is linked
# with libFuzzer instead, and its test runs each seed once.
function(vellomir_fuzz_target name)
  cmake_parse_arguments(ARG "" "MUTATIONS" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_MUTATIONS)
    set(ARG_MUTATIONS 1000)
  endif()
  set(corpus ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name})
  if(NOT TARGET fuzz_targets)
    add_custom_target(fuzz_targets)
  endif()
  add_executable(fuzz_${name} ${ARG_SOURCES})
  add_dependencies(fuzz_targets fuzz_${name})
  target_compile_options(fuzz_${name} PRIVATE ${VELLOMIR_WARNINGS})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS} test_fixtures)
  if(VELLOMIR_LIBFUZZER)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    file(GLOB seeds CONFIGURE_DEPENDS ${corpus}/*)
    add_test(NAME fuzz_${name} COMMAND fuzz_${name} ${seeds})
  else()
    if(NOT TARGET fuzz_driver)
      add_library(fuzz_driver STATIC ${PROJECT_SOURCE_DIR}/tests/fuzz/fuzz_driver.cpp)
      target_compile_options(fuzz_driver PRIVATE ${VELLOMIR_WARNINGS})
    endif()
    target_link_libraries(fuzz_${name} PRIVATE fuzz_driver)
    add_test(NAME fuzz_${name} COMMAND fuzz_${name} ${corpus} ${ARG_MUTATIONS} 1)
  endif()
  set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT 120)
endfunction()
