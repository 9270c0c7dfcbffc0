# The HTTP client's tests run a loopback server made with cpp-httplib (Debian's build is a library,
# not header-only, and its header needs the same feature definitions as the library).
if(TARGET engine_tests)
  pkg_check_modules(TW_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  target_link_libraries(engine_tests PRIVATE PkgConfig::TW_HTTPLIB)
endif()
