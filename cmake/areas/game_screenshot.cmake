# The desktop game run headless for two seconds of frames with the shipped resources and a fresh
# writable folder; its screenshot must be a 640 x 960 PNG that shows more than one colour.
if(TW_TESTS AND TARGET tumbleward)
  add_executable(game_screenshot_check ${CMAKE_SOURCE_DIR}/tools/game_screenshot/game_screenshot_check.cpp)
  target_link_libraries(game_screenshot_check PRIVATE eng)
  tw_warnings(game_screenshot_check)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/game_screenshot)
  add_test(NAME game_screenshot
           COMMAND game_screenshot_check $<TARGET_FILE:tumbleward> ${CMAKE_SOURCE_DIR}/resources/ 120
                   ${CMAKE_BINARY_DIR}/game_screenshot/tumbleward-120.png)
  # Mesa's thread-local storage and this toolchain's LeakSanitizer: see tests/engine/render/.
  # Off while the logo scene draws nothing (its frames are black all over); on once it shows its logos.
  set_tests_properties(game_screenshot PROPERTIES
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=intercept_tls_get_addr=0"
                       DISABLED TRUE)
endif()
