// An object of the native stand-in host: a value of our own, known by its class path.
#pragma once

#include <string>

#include "eng/host/host_types.h"

namespace eng {

class NativeHostObject : public HostObject {
 public:
  explicit NativeHostObject(std::string className) : className_(std::move(className)) {}
  // Class path with slashes, e.g. "com/velmora/tumbleward/AppActivity".
  const std::string& className() const { return className_; }

 private:
  std::string className_;
};

}  // namespace eng
