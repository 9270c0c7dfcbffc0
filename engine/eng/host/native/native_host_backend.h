// The native stand-in host: C++ handlers registered under the class path, name and JNI signature
// a real host method has. It records every call, found or not, for tests of the callers.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "eng/host/host_backend.h"
#include "eng/host/native/native_host_object.h"

namespace eng {

// What a handler gives back: a text for String results (empty: null), an object for object results.
struct NativeHostValue {
  std::optional<std::string> text;
  HostRef object;
};

// A handler runs on the thread that made the call. self is the object of an instance call (a
// NativeHostObject of the method's class) and null for a static one. A handler that throws acts as
// a Java method that throws: the call reads as HostStatus::Threw.
using NativeHostHandler = std::function<NativeHostValue(const NativeHostObject* self, const HostArgs& args)>;

// One call as the seam made it.
struct HostCallRecord {
  HostMethod method;
  HostArgs args;
  HostStatus status = HostStatus::NotFound;
};

// The exception a handler throws to act as a throwing host method.
class NativeHostException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NativeHostBackend : public HostBackend {
 public:
  // An empty registry.
  NativeHostBackend();

  // Registers (or replaces) the handler of a static or instance method.
  void registerStatic(const std::string& className, const std::string& name, const std::string& signature,
                      NativeHostHandler handler);
  void registerMethod(const std::string& className, const std::string& name, const std::string& signature,
                      NativeHostHandler handler);
  // Removes one handler; removes every handler.
  void unregister(const HostMethod& method);
  void clear();

  // Every call since the start or clearCalls(), in order (thread-safe copy).
  std::vector<HostCallRecord> calls() const;
  void clearCalls();

  bool find(const HostMethod& method) override;
  HostResult call(const HostMethod& method, const HostSignature& signature, const HostObject* self,
                  const HostArgs& args) override;

 private:
  using Key = std::tuple<std::string, std::string, std::string, bool>;
  static Key keyOf(const HostMethod& method);

  mutable std::mutex mutex_;
  std::map<Key, NativeHostHandler> handlers_;
  std::vector<HostCallRecord> calls_;
};

}  // namespace eng
