// The game's way to its host: look up and call static and instance methods of a host class by
// class path, method name and JNI signature. Nothing is cached between calls; a missing class or
// method reads as "not found" and changes nothing else.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "eng/host/host_backend.h"
#include "eng/host/host_types.h"

namespace eng {

class NativeHostBackend;

class HostSeam {
 public:
  // The backend in use: the native stand-in unless another was installed (JNI_OnLoad installs
  // the JNI backend when the library runs inside a JVM). Shared: a call keeps its backend alive
  // until it returns, also when setBackend or reset replaces it meanwhile.
  static std::shared_ptr<HostBackend> backend();
  // Installs a backend (takes ownership); null goes back to the native stand-in. The old one goes
  // once the last call into it has returned.
  static void setBackend(std::unique_ptr<HostBackend> backend);
  // The native stand-in's registry (always there, also while another backend is installed). Valid
  // until the next reset; setBackend leaves it in place.
  static NativeHostBackend& native();
  // Back to a fresh native stand-in with no handlers (test reset).
  static void reset();

  // True when the static or instance method exists.
  static bool hasStatic(const std::string& className, const std::string& name, const std::string& signature);
  static bool hasMethod(const std::string& className, const std::string& name, const std::string& signature);
  // Calls a static method of the class.
  static HostResult callStatic(const std::string& className, const std::string& name, const std::string& signature,
                               const HostArgs& args = {});
  // Calls an instance method of the class on self (an object an earlier call returned).
  static HostResult callMethod(const HostRef& self, const std::string& className, const std::string& name,
                               const std::string& signature, const HostArgs& args = {});
  // Calls `name` on the object that the class's static "activityPointer" "()Ljava/lang/Object;"
  // returns (NotFound when that object cannot be had).
  static HostResult callOnActivity(const std::string& className, const std::string& name, const std::string& signature,
                                   const HostArgs& args = {});

 private:
  static HostResult invoke(const HostMethod& method, const HostObject* self, const HostArgs& args);
};

}  // namespace eng
