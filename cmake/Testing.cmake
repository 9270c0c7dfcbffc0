# Test helpers every test folder uses. The sanitizers' run-time settings live here once: leak
# checks on, stack frames used after their function returned caught, stack traces for undefined
# behaviour, and Mesa's thread-local storage left out of LeakSanitizer's view (this toolchain's
# interception of it reports the driver's own blocks).
set(TW_TEST_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1;UBSAN_OPTIONS=print_stacktrace=1;LSAN_OPTIONS=intercept_tls_get_addr=0")

# A GoogleTest executable whose tests ctest lists one by one.
function(tw_gtest target)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "${TW_TEST_ENVIRONMENT}")
endfunction()

# A plain test command (extra arguments after COMMAND as add_test takes them), with the same settings.
function(tw_test name)
  add_test(NAME ${name} ${ARGN})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${TW_TEST_ENVIRONMENT}")
endfunction()
