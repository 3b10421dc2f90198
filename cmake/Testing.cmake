include(GoogleTest)

# zqk_add_test(NAME name SOURCES ... [LIBS ...] [LABELS label])
# One GoogleTest program; its cases are registered with CTest one by one.
# LABELS holds one label: the discovery script splits a list of them into properties of
# their own. Give LABELS threads to a program whose cases exercise several threads: scripts/test
# runs those again under ThreadSanitizer, building only them (the target threads_tests).
function(zqk_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if("threads" IN_LIST T_LABELS)
    zqk_threads_program(${T_NAME})
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# zqk_threads_program(target ...)
# Programs a test labelled "threads" runs; the target threads_tests depends on each of them.
function(zqk_threads_program)
  set_property(GLOBAL APPEND PROPERTY ZQK_THREADS_PROGRAMS ${ARGN})
endfunction()

# zqk_add_threads_target()
# Called once every folder is added: the target threads_tests, so that the ThreadSanitizer
# suite builds what its tests run and nothing else.
function(zqk_add_threads_target)
  get_property(programs GLOBAL PROPERTY ZQK_THREADS_PROGRAMS)
  add_custom_target(threads_tests)
  if(programs)
    add_dependencies(threads_tests ${programs})
  endif()
endfunction()

# zqk_add_fuzzer(NAME name SOURCES ... [LIBS ...] CORPUS dir [DICT file])
# A libFuzzer target (entry point LLVMFuzzerTestOneInput). With clang and
# -DZQK_LIBFUZZER=ON it links libFuzzer; otherwise it links a small driver that runs
# each file given on the command line once. Either way CTest replays the corpus. A DICT
# (libFuzzer's dictionary of tokens) is handed to the fuzzing runs of scripts/fuzz.
option(ZQK_LIBFUZZER "Link fuzz targets with libFuzzer (clang only)" OFF)
if(ZQK_LIBFUZZER AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Coverage in every library, not only in the harness: libFuzzer steers by the edges of the
  # code it reaches, and a harness alone stalls within seconds.
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()
function(zqk_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS;DICT" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  if(ZQK_LIBFUZZER AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    # A harness may leave inputs that only wait out a time-out to the corpus replay.
    target_compile_definitions(${F_NAME} PRIVATE ZQK_LIBFUZZER_RUN=1)
  else()
    target_sources(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  endif()
  # scripts/fuzz finds each target's program, corpus and dictionary here.
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzz_targets/${F_NAME}.txt
       CONTENT "$<TARGET_FILE:${F_NAME}>\n${F_CORPUS}\n${F_DICT}\n")
  file(GLOB corpus_files CONFIGURE_DEPENDS ${F_CORPUS}/*)
  add_test(NAME ${F_NAME}.corpus COMMAND ${F_NAME} ${corpus_files})
  set_tests_properties(${F_NAME}.corpus PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()
