// What the examples share: the director on a manual clock over a 640 x 960 design, drawn by the
// GL ES renderer into a headless view, touches delivered as the platform delivers them, and the
// last frame saved as PNG. A real game gets the same from runDesktop() or runHeadless().
#pragma once

#include <memory>
#include <string>

#include "eng/event_dispatcher.h"
#include "eng/geometry.h"

namespace eng {
class GlRenderer;
class HeadlessView;
class Scene;
}  // namespace eng

namespace example {

// Exit code of an example that ran but had no GL context to draw with (ctest counts it skipped).
inline constexpr int kSkipped = 77;

class ExampleStage {
 public:
  // Makes the headless view (320 x 480 pixels) and the renderer and installs them in the director.
  // Without an EGL context the scene still runs, undrawn.
  ExampleStage();
  // Tears the scene and every cache down while the GL context is still current.
  ~ExampleStage();
  ExampleStage(const ExampleStage&) = delete;
  ExampleStage& operator=(const ExampleStage&) = delete;

  // Runs scene as the first scene and steps one frame, so that it is on screen.
  void run(eng::Scene* scene);
  // Steps n frames of 1/60 s each.
  void step(int n = 1);
  // One touch phase at a design point (origin lower-left), as the platform reports a finger.
  void touch(eng::TouchPhase phase, eng::Vec2 point, int id = 0);
  // Began and ended at point, then one frame.
  void tap(eng::Vec2 point, int id = 0);
  // Finger down at from, moved to `to` over `frames` frames, lifted there.
  void drag(eng::Vec2 from, eng::Vec2 to, int frames);

  // Records a check; a failed one is printed and makes result() fail.
  void expect(bool ok, const std::string& what);
  // Saves the last frame drawn as a PNG file (nothing without a GL context).
  void save(const std::string& pngPath);
  // Exit code for main(): 1 after a failed check or a PNG that could not be written, else
  // kSkipped when there was nothing to draw with, else 0.
  int result() const;

 private:
  std::unique_ptr<eng::HeadlessView> view_;
  std::unique_ptr<eng::GlRenderer> renderer_;
  int failures_;
};

// The PNG path of an example: its first argument, else name + ".png" in the working folder.
std::string pngPath(int argc, char** argv, const std::string& name);

}  // namespace example
