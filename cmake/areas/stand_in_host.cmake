# Tests of the desktop stand-in host (host/), mirrored under tests/host/.
if(TARGET tw_test_support AND TARGET stand_in_host)
  file(GLOB_RECURSE tw_host_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/*.cpp)
  if(tw_host_test_sources)
    add_executable(host_tests ${tw_host_test_sources})
    target_link_libraries(host_tests PRIVATE tw_test_support stand_in_host)
    tw_warnings(host_tests)
    gtest_discover_tests(host_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
  endif()
endif()
