// The one small interface behind the host seam: real JNI (host/jni) or the native stand-in (host/native).
#pragma once

#include "eng/host/host_signature.h"
#include "eng/host/host_types.h"

namespace eng {

class HostBackend {
 public:
  virtual ~HostBackend() = default;
  // True when the class and the method exist (static or instance as the method says). Leaves no
  // pending exception behind.
  virtual bool find(const HostMethod& method) = 0;
  // Looks the method up again and calls it: on the class when static, else on self. The seam has
  // already checked that args fit the signature and that self is set for instance methods.
  virtual HostResult call(const HostMethod& method, const HostSignature& signature, const HostObject* self,
                          const HostArgs& args) = 0;
};

}  // namespace eng
