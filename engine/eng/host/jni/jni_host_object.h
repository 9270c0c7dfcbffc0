// A Java object held for the game through a JNI global reference.
#pragma once

#include <jni.h>

#include "eng/host/host_types.h"

namespace eng {

class JniHostObject : public HostObject {
 public:
  // Takes over a global reference.
  JniHostObject(JavaVM* vm, jobject global);
  // Deletes the global reference on the calling thread (attached if need be).
  ~JniHostObject() override;
  JniHostObject(const JniHostObject&) = delete;
  JniHostObject& operator=(const JniHostObject&) = delete;

  jobject object() const { return object_; }

 private:
  JavaVM* vm_;
  jobject object_;
};

}  // namespace eng
