# The desktop game started headless: launch, the logo scene, a few frames drawn and saved.
if(TW_TESTS AND TARGET tumbleward)
  set(tw_game_start_dir ${CMAKE_BINARY_DIR}/game_start)
  add_test(NAME game_headless_start
           COMMAND ${CMAKE_COMMAND} -E env
                   TUMBLEWARD_WRITABLE=${tw_game_start_dir}/
                   TUMBLEWARD_RESOURCES=${CMAKE_SOURCE_DIR}/resources/
                   $<TARGET_FILE:tumbleward> --headless --frames 10 --screenshot ${tw_game_start_dir}/start.png)
endif()
