# tablegen: writes the shipped data tables resources/Data/*.json (stage, monster, fence, attack,
# infinity and string tables). `tablegen --out resources/Data` regenerates them, `tablegen --balance`
# lists the balance of every stage; the test tablegen_output_current fails when the committed files
# differ from what the generator writes.
file(GLOB tablegen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/tablegen/*.cpp)
list(FILTER tablegen_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(tablegen_core STATIC ${tablegen_sources})
target_include_directories(tablegen_core PUBLIC ${CMAKE_SOURCE_DIR}/tools/tablegen)
tw_warnings(tablegen_core)

add_executable(tablegen ${CMAKE_SOURCE_DIR}/tools/tablegen/main.cpp)
target_link_libraries(tablegen PRIVATE tablegen_core)
tw_warnings(tablegen)

if(TW_TESTS)
  add_test(NAME tablegen_output_current COMMAND tablegen --check ${CMAKE_SOURCE_DIR}/resources/Data)

  file(GLOB tablegen_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/tablegen/*.cpp)
  if(tablegen_test_sources)
    add_executable(tablegen_tests ${tablegen_test_sources})
    target_link_libraries(tablegen_tests PRIVATE tablegen_core GTest::gtest GTest::gtest_main)
    tw_warnings(tablegen_tests)
    gtest_discover_tests(tablegen_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
endif()
