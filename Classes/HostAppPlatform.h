// The start-up's platform on a real or stand-in host: the game version comes through the host seam.
#pragma once

#include "AppPlatform.h"

class HostAppPlatform : public AppPlatform {
 public:
  // The host activity's class path.
  static constexpr const char* kActivityClass = "com/velmora/tumbleward/AppActivity";

  HostAppPlatform();

  // Null: the platform loop (desktop window or headless surface) makes the view before the launch.
  eng::View* createView(const std::string& title) override;
  // "getGameVersion" on the object "activityPointer" returns; a null text reads as the empty text.
  std::optional<std::string> hostGameVersion() override;
};
