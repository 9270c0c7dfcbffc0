# Tests of the stand-in game server (server/), and the server library for the game's client tests.
if(TARGET tw_server AND TARGET tw_test_support)
  file(GLOB_RECURSE tw_server_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/server/*.cpp)
  if(tw_server_test_sources)
    add_executable(server_tests ${tw_server_test_sources})
    target_link_libraries(server_tests PRIVATE tw_test_support tw_server)
    tw_warnings(server_tests)
    gtest_discover_tests(server_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
  endif()
  if(TARGET game_tests)
    target_link_libraries(game_tests PRIVATE tw_server)
  endif()
endif()
