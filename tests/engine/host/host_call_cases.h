// The host-call table that runs on both backends: the native stand-in (engine_tests, with the
// sanitizers) and real JNI against a JVM (jni_tests). The test host class it calls is implemented
// twice, alike: in Java (tests/jni/java/.../AppActivity.java) and natively (native_test_host.cpp).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "eng/host/host_types.h"

namespace tw {

// The test host class sits under the real host's class path.
inline constexpr const char* kTestHostClass = "com/velmora/tumbleward/AppActivity";

struct HostCallCase {
  const char* name;
  // Called on the object that the static "activityPointer" returns, else on the class.
  bool onActivity;
  const char* className;
  const char* method;
  const char* signature;
  eng::HostArgs args;
  eng::HostStatus status;
  // Expected string result (String methods only).
  std::optional<std::string> text;
  // True when an object result is expected.
  bool object;
  // What the test host's "lastCall" reports afterwards ("" when nothing ran).
  std::string lastCall;
};

// Every case.
const std::vector<HostCallCase>& hostCallCases();

// Runs every case through eng::HostSeam with gtest expectations; afterEach runs after each case
// (the JNI test checks there that no exception is pending).
void runHostCallCases(const std::function<void(const HostCallCase&)>& afterEach);

}  // namespace tw
