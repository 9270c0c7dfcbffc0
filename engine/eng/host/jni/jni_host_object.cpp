/*
 * Keeps the JavaVM beside the global reference, since a JNIEnv is valid only on its own thread and
 * destruction may happen on another.
 */
#include "eng/host/jni/jni_host_object.h"

#include "eng/host/jni/jni_host_backend.h"

namespace eng {

JniHostObject::JniHostObject(JavaVM* vm, jobject global) : vm_(vm), object_(global) {}

JniHostObject::~JniHostObject() {
  if (!object_) return;
  if (JNIEnv* env = JniHostBackend::currentEnv(vm_)) env->DeleteGlobalRef(object_);
}

}  // namespace eng
