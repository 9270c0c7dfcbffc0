// The host seam over real JNI: classes and methods looked up in the JVM on every call, arguments
// turned into Java values, every pending exception cleared after each lookup and call.
#pragma once

#include <jni.h>

#include <string>

#include "eng/host/host_backend.h"

namespace eng {

class JniHostBackend : public HostBackend {
 public:
  // Remembers vm and installs a JNI backend as the seam's backend (JNI_OnLoad does this).
  static void install(JavaVM* vm);
  // The JVM the library was loaded into, or null.
  static JavaVM* javaVM();
  // The calling thread's JNIEnv; a thread that is not attached yet is attached, and detached again
  // when it ends. Null when the JVM refuses.
  static JNIEnv* currentEnv(JavaVM* vm);

  // Keeps the calling thread's context class loader, so that threads attached later (whose own
  // loader knows only the system classes) still find the host's classes.
  explicit JniHostBackend(JavaVM* vm);
  ~JniHostBackend() override;
  JniHostBackend(const JniHostBackend&) = delete;
  JniHostBackend& operator=(const JniHostBackend&) = delete;

  bool find(const HostMethod& method) override;
  HostResult call(const HostMethod& method, const HostSignature& signature, const HostObject* self,
                  const HostArgs& args) override;

 private:
  // A local reference to the class, or null (no exception left pending).
  jclass findClass(JNIEnv* env, const std::string& className);
  // The method id, or null (no exception left pending).
  jmethodID findMethod(JNIEnv* env, jclass cls, const HostMethod& method);

  JavaVM* vm_;
  jobject loader_;
  jmethodID loadClass_;
};

}  // namespace eng
