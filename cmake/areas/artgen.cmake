# artgen: the placeholder art. resources/art/manifest.txt lists every sprite frame, bitmap font and
# particle file the game names; `ninja art` redraws them into resources/ (sheets, fonts/,
# particle/), where they are committed so that real art can replace them file by file. The test
# artgen_output_current fails when a committed file is not what the manifest draws; artgen_tests loads every sheet through the engine and checks each name and size against the
# manifest and the frame lists of resources/art/frames-*.txt.
file(GLOB artgen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/artgen/*.cpp)
list(FILTER artgen_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(artgen_core STATIC ${artgen_sources})
target_include_directories(artgen_core PUBLIC ${CMAKE_SOURCE_DIR}/tools/artgen)
target_link_libraries(artgen_core PUBLIC eng Freetype::Freetype ZLIB::ZLIB)
tw_warnings(artgen_core)

add_executable(artgen ${CMAKE_SOURCE_DIR}/tools/artgen/main.cpp)
target_link_libraries(artgen PRIVATE artgen_core)
tw_warnings(artgen)

add_custom_target(art
  COMMAND artgen --manifest ${CMAKE_SOURCE_DIR}/resources/art/manifest.txt
                 --font ${CMAKE_SOURCE_DIR}/resources/font.ttf --out ${CMAKE_SOURCE_DIR}/resources
  DEPENDS artgen
  COMMENT "Drawing the placeholder art into resources/"
  VERBATIM)

if(TW_TESTS)
  add_test(NAME artgen_output_current
           COMMAND artgen --manifest ${CMAKE_SOURCE_DIR}/resources/art/manifest.txt
                          --font ${CMAKE_SOURCE_DIR}/resources/font.ttf --check ${CMAKE_SOURCE_DIR}/resources)
  file(GLOB artgen_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/artgen/*.cpp)
  if(artgen_test_sources)
    add_executable(artgen_tests ${artgen_test_sources})
    target_link_libraries(artgen_tests PRIVATE artgen_core tw_test_support)
    tw_warnings(artgen_tests)
    gtest_discover_tests(artgen_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
  endif()
endif()
