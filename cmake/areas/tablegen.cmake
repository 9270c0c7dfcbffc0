# tablegen: writes the shipped data tables resources/Data/*.json (stage, monster, fence, attack,
# infinity and string tables). `tablegen --out resources/Data` regenerates them; the test
# tablegen_output_current fails when the committed files differ from what the generator writes.
file(GLOB tablegen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/tablegen/*.cpp)
add_executable(tablegen ${tablegen_sources})
tw_warnings(tablegen)
if(TW_TESTS)
  add_test(NAME tablegen_output_current
           COMMAND tablegen --check ${CMAKE_SOURCE_DIR}/resources/Data)
endif()
