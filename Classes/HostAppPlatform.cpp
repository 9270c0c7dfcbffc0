/*
 * Asks the host activity for the game version and makes no view itself.
 */
#include "HostAppPlatform.h"

#include "eng/host/host_seam.h"

HostAppPlatform::HostAppPlatform() = default;

eng::View* HostAppPlatform::createView(const std::string& title) { return nullptr; }

std::optional<std::string> HostAppPlatform::hostGameVersion() {
  eng::HostResult version = eng::HostSeam::callOnActivity(kActivityClass, "getGameVersion", "()Ljava/lang/String;");
  // A failed call gives no value, which stays distinct from an empty version.
  if (!version.ok()) return std::nullopt;
  return version.text.value_or(std::string());
}
