// The game's application object: start-up, background and foreground.
#pragma once

#include "AppPlatform.h"
#include "eng/application.h"

class AppDelegate : public eng::Application {
 public:
  // Frame interval of the loop, in seconds.
  static constexpr double kFrameInterval = 1.0 / 60.0;
  // Design resolution in design points (fixed width).
  static constexpr float kDesignWidth = 640.0f;
  static constexpr float kDesignHeight = 960.0f;

  // platform is not owned and outlives the application object.
  explicit AppDelegate(AppPlatform* platform);
  ~AppDelegate() override;

  // Prepares the view and the clock, keeps the host's game version, runs the logo scene and
  // applies the time away; returns true.
  bool applicationDidFinishLaunching() override;
  // Saves the clocks and the time stamp, then stops the frame loop.
  void applicationDidEnterBackground() override;
  // Applies the time away, then restarts the frame loop.
  void applicationWillEnterForeground() override;

 private:
  AppPlatform* platform_;
};
