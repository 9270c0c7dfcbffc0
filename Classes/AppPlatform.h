// What the start-up needs of the platform it runs on.
#pragma once

#include <optional>
#include <string>

namespace eng {
class View;
}

class AppPlatform {
 public:
  virtual ~AppPlatform() = default;
  // Makes the GL view (window or surface) titled title; null where the run has none.
  virtual eng::View* createView(const std::string& title) = 0;
  // The host activity's answer to "activityPointer" then "getGameVersion" (UTF-8); nothing when the
  // host class or either method cannot be found.
  virtual std::optional<std::string> hostGameVersion() = 0;
};
