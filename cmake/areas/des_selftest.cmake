# The cipher class's self-test: a program of its own, outside the game library, run as a test.
add_executable(des_selftest ${CMAKE_SOURCE_DIR}/tools/des_selftest/des_selftest.cpp)
target_link_libraries(des_selftest PRIVATE game)
tw_warnings(des_selftest)
if(TW_TESTS)
  add_test(NAME des_selftest COMMAND des_selftest)
  set_tests_properties(des_selftest PROPERTIES
    PASS_REGULAR_EXPRESSION "Decryption \\(15\\) bytes: A secret phrase, \nDecryption \\(25\\) bytes: Encrypted with triple DES, \n")
endif()
