# Tests of the desktop stand-in host (host/), mirrored under tests/host/, with the stand-in game
# server in-process for the uploads and the round trips; and the driver the kill test runs.
if(TARGET tw_test_support AND TARGET stand_in_host AND TARGET tw_server)
  add_executable(bridge_kill_driver ${CMAKE_SOURCE_DIR}/tests/host/kill_driver/bridge_kill_driver.cpp)
  target_link_libraries(bridge_kill_driver PRIVATE stand_in_host tw_server)
  tw_warnings(bridge_kill_driver)

  file(GLOB tw_host_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/*.cpp)
  if(tw_host_test_sources)
    add_executable(host_tests ${tw_host_test_sources})
    target_link_libraries(host_tests PRIVATE tw_test_support stand_in_host tw_server)
    target_compile_definitions(host_tests PRIVATE TW_KILL_DRIVER="$<TARGET_FILE:bridge_kill_driver>")
    add_dependencies(host_tests bridge_kill_driver)
    tw_warnings(host_tests)
    gtest_discover_tests(host_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
  endif()
endif()
