// The native twin of the Java test host class (tests/jni/java/com/velmora/tumbleward/AppActivity.java).
#pragma once

namespace eng {
class NativeHostBackend;
}

namespace tw {

// Registers the test host's methods on the native backend.
void registerNativeTestHost(eng::NativeHostBackend& backend);

}  // namespace tw
