# The fuzz target of the game-server client's reply handlers. Every build runs the committed corpus
# once (reply_handlers_corpus); with clang, reply_handlers_fuzz is the libFuzzer target for the
# long runs by hand.
if(TW_TESTS AND TARGET game AND TARGET eng_testkit)
  add_executable(reply_handlers_corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/reply_handlers_fuzz.cpp
                                       ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus_main.cpp)
  target_link_libraries(reply_handlers_corpus PRIVATE game eng_testkit)
  target_compile_definitions(reply_handlers_corpus PRIVATE TW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  tw_warnings(reply_handlers_corpus)
  add_test(NAME reply_handlers_corpus COMMAND reply_handlers_corpus)
  set_tests_properties(reply_handlers_corpus PROPERTIES
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")

  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(reply_handlers_fuzz ${CMAKE_SOURCE_DIR}/tests/fuzz/reply_handlers_fuzz.cpp)
    target_link_libraries(reply_handlers_fuzz PRIVATE game eng_testkit)
    target_compile_options(reply_handlers_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(reply_handlers_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    tw_warnings(reply_handlers_fuzz)
  endif()
endif()
