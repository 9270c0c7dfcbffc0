// Values that cross the seam between the game and its host (the Java activity or its stand-in).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// One argument: an int, a flag, a text, or an array of texts (a Java Object[] of Strings).
using HostArg = std::variant<int, bool, std::string, std::vector<std::string>>;
using HostArgs = std::vector<HostArg>;

// A host object (e.g. the activity), kept alive by the backend for as long as a reference exists.
class HostObject {
 public:
  virtual ~HostObject() = default;
};
using HostRef = std::shared_ptr<HostObject>;

// A method of a host class, named as in JNI: class path with slashes, method name, signature.
struct HostMethod {
  std::string className;
  std::string name;
  std::string signature;
  bool isStatic = true;
};

enum class HostStatus {
  Ok,        // found and called
  NotFound,  // the class or the method does not exist; nothing was called
  Threw,     // called, and it threw; the exception has been cleared
  BadCall    // the arguments or the object do not fit the method; nothing was called
};

// Outcome of one call.
struct HostResult {
  HostStatus status = HostStatus::NotFound;
  // String result (methods returning Ljava/lang/String;); empty when the host returned null.
  std::optional<std::string> text;
  // Object result (other L...; or [ results); null when the host returned null.
  HostRef object;

  bool ok() const { return status == HostStatus::Ok; }
};

// Readable form for logs and test messages: "Ok", "NotFound", "Threw", "BadCall".
const char* toString(HostStatus status);

}  // namespace eng
