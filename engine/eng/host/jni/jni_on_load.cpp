// Entry the JVM calls when it loads the game library: the seam switches to the JNI backend.
#include <jni.h>

#include "eng/host/jni/jni_host_backend.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  eng::JniHostBackend::install(vm);
  return JNI_VERSION_1_6;
}
