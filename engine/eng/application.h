// The application object and its three handlers.
#pragma once

namespace eng {

class Application {
 public:
  Application();
  virtual ~Application();
  // The one application object.
  static Application* instance();
  // Called once the engine has started; returns true to go on.
  virtual bool applicationDidFinishLaunching() = 0;
  // Called when the application goes to the background.
  virtual void applicationDidEnterBackground() = 0;
  // Called when it comes back to the foreground.
  virtual void applicationWillEnterForeground() = 0;

 private:
  static Application* instance_;
};

}  // namespace eng
