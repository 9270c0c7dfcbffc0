# The JNI backend of the host seam against a real JVM. A JVM does not mix with the sanitizers, so
# these targets exist only in a build without them (tools/test.d/jni.sh configures build/jni).
# The game library is built as a shared library the way a device loads it: the Java test host
# loads it with System.load, the JVM runs its JNI_OnLoad and binds the native entry points by name.
if(TW_TESTS AND NOT TW_SANITIZE AND NOT TW_TSAN)
  find_package(Java REQUIRED COMPONENTS Development)
  include(UseJava)
  # Class files any JVM from 11 on can run, whichever JDK compiles them.
  set(CMAKE_JAVA_COMPILE_FLAGS --release 11)
  add_jar(tw_jni_test_host
          SOURCES ${CMAKE_SOURCE_DIR}/tests/jni/java/com/velmora/tumbleward/AppActivity.java
          OUTPUT_DIR ${CMAKE_BINARY_DIR}/tests/jni)
  get_target_property(tw_jni_test_jar tw_jni_test_host JAR_FILE)

  # Game and engine whole, so that JNI_OnLoad and the Java_... entry points are in it.
  add_library(tumbleward_jni SHARED ${CMAKE_BINARY_DIR}/Classes/game_anchor.cpp)
  target_link_libraries(tumbleward_jni PRIVATE game)
  target_link_options(tumbleward_jni PRIVATE "LINKER:--whole-archive" "$<TARGET_FILE:game>" "$<TARGET_FILE:eng>"
                      "LINKER:--no-whole-archive")

  get_filename_component(tw_jvm_dir ${JAVA_JVM_LIBRARY} DIRECTORY)
  add_executable(jni_tests ${CMAKE_SOURCE_DIR}/tests/jni/jni_test_main.cpp ${CMAKE_SOURCE_DIR}/tests/jni/jni_host_test.cpp
                           ${CMAKE_SOURCE_DIR}/tests/engine/host/host_call_cases.cpp)
  add_dependencies(jni_tests tw_jni_test_host)
  target_include_directories(jni_tests PRIVATE ${CMAKE_SOURCE_DIR}/engine ${CMAKE_SOURCE_DIR}/Classes
                                               ${CMAKE_SOURCE_DIR}/tests)
  target_include_directories(jni_tests SYSTEM PRIVATE ${JNI_INCLUDE_DIRS})
  # The engine comes from the shared game library only: a second, static copy would have
  # singletons of its own.
  target_link_libraries(jni_tests PRIVATE tumbleward_jni GTest::gtest ${JAVA_JVM_LIBRARY} Threads::Threads)
  set_target_properties(jni_tests PROPERTIES BUILD_RPATH "${tw_jvm_dir};$<TARGET_FILE_DIR:tumbleward_jni>")
  target_compile_definitions(jni_tests PRIVATE TW_JNI_TEST_JAR="${tw_jni_test_jar}"
                                               TW_JNI_LIBRARY="$<TARGET_FILE:tumbleward_jni>")
  tw_warnings(jni_tests)
  add_test(NAME jni_tests COMMAND jni_tests)
endif()
