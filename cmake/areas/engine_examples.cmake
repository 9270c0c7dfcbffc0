# The engine examples (engine/eng/examples/) as tests: each saves its last frame under
# <build>/engine_examples/. One that finds no headless GL context still runs its scene and exits
# with 77, which ctest counts as skipped.
if(TW_TESTS AND tw_engine_examples)
  set(tw_example_png_dir ${CMAKE_BINARY_DIR}/engine_examples)
  file(MAKE_DIRECTORY ${tw_example_png_dir})
  foreach(example ${tw_engine_examples})
    add_test(NAME example_${example} COMMAND example_${example} ${tw_example_png_dir}/${example}.png)
    set_tests_properties(example_${example} PROPERTIES
                         SKIP_RETURN_CODE 77
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
  endforeach()
endif()
