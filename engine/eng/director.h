// Owns the running scene, the frame loop and the clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "eng/action_manager.h"
#include "eng/event_dispatcher.h"
#include "eng/geometry.h"
#include "eng/main_queue.h"
#include "eng/ptr.h"
#include "eng/scheduler.h"

namespace eng {

class Renderer;
class FadeTransition;
class Scene;
class View;

// The phases of one frame, in the order step() runs them.
enum class FramePhase { Input, SceneChange, MainQueue, Actions, Updates, Timers, Draw, ReleasePool };

enum class ResolutionPolicy { FixedWidth, ExactFit };

class Director {
 public:
  // The one director (made on first use).
  static Director& instance();
  // Destroys the director and everything it owns (test kit, shutdown).
  static void resetInstance();
  // The director if one exists, else null (destructors use this; they never make one).
  static Director* current();

  Scheduler& scheduler() { return *scheduler_; }
  ActionManager& actionManager() { return *actions_; }
  EventDispatcher& eventDispatcher() { return *events_; }
  MainQueue& mainQueue() { return *mainQueue_; }
  // A share of the main queue for a thread that posts to it later: the queue outlives the director
  // for as long as the share is held, and refuses posts once the director is destroyed.
  std::shared_ptr<MainQueue> sharedMainQueue() const { return mainQueue_; }

  // ---- Screen ---------------------------------------------------------------------------
  // Size of the window or screen in pixels.
  void setFrameSize(Size pixels);
  Size frameSize() const { return frameSize_; }
  // Design resolution; with FixedWidth the design width fills the frame width and the visible
  // height follows the frame's aspect ratio.
  void setDesignResolution(Size design, ResolutionPolicy policy);
  Size designResolution() const { return design_; }
  // Visible area in design points (640 x 1386.67 on a 1080 x 2340 screen, FixedWidth).
  Size visibleSize() const;
  Vec2 visibleOrigin() const { return {0, 0}; }
  // Design points per frame pixel.
  float scaleX() const;
  float scaleY() const;
  // Frame pixel (origin top-left, y down) to design point (origin lower-left, y up).
  Vec2 screenToDesign(Vec2 pixel) const;
  // The window or surface, once the platform has made one.
  View* view() const { return view_; }
  void setView(View* view) { view_ = view; }
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  void setDisplayStats(bool on) { displayStats_ = on; }
  bool displayStats() const { return displayStats_; }

  // ---- Scenes ---------------------------------------------------------------------------
  // Runs the first scene (same as replaceScene when one runs already).
  void runWithScene(Scene* scene);
  // Replaces the running scene at the start of the next frame. Of two requests in one frame the
  // later wins and the earlier is released without ever running. The old scene is destroyed at the
  // switch unless something else holds it.
  void replaceScene(Scene* scene);
  // The scene on screen (during a fade: the fade scene), or null.
  Scene* runningScene() const { return running_.get(); }
  // The scene waiting to replace the running one at the next frame, or null.
  Scene* pendingScene() const { return pending_.get(); }

  // ---- Loop -----------------------------------------------------------------------------
  // One frame of dt seconds, in the phase order of FramePhase.
  void step(float dt);
  // The real loop's entry: one frame with the measured time, unless the loop is stopped; the
  // first frame after a restart uses one frame interval instead of the time away.
  void frame(float measured);
  // Stops the frame loop (the application went to the background).
  void stopAnimation();
  // Restarts it.
  void startAnimation();
  bool isAnimating() const { return animating_; }
  // Seconds per frame of the real loop (1/60 by default).
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double animationInterval() const { return interval_; }
  // Frames stepped so far.
  std::uint64_t frameCount() const { return frames_; }
  // True while step() runs.
  bool inFrame() const { return inFrame_; }
  // Asks the platform loop to end after this frame.
  void end() { ending_ = true; }
  bool isEnding() const { return ending_; }
  // Queues work to run in the next frame's input phase (the platform's input events).
  void queueInput(std::function<void()> fn);
  // Observer called at the start of every phase (tests).
  void setPhaseObserver(std::function<void(FramePhase)> observer) { phaseObserver_ = std::move(observer); }

 private:
  Director();
  ~Director();
  void phase(FramePhase p) {
    if (phaseObserver_) phaseObserver_(p);
  }
  void switchScene();
  friend class FadeTransition;
  // Ends a fade: its incoming scene becomes the running scene and the outgoing one is released.
  void finishFade(FadeTransition* fade);

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actions_;
  std::unique_ptr<EventDispatcher> events_;
  std::shared_ptr<MainQueue> mainQueue_;
  std::vector<std::function<void()>> input_;
  Ptr<Scene> running_;
  Ptr<Scene> pending_;
  Size frameSize_{640, 960};
  Size design_{640, 960};
  ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
  View* view_ = nullptr;
  Renderer* renderer_ = nullptr;
  bool displayStats_ = false;
  bool animating_ = true;
  bool restarted_ = false;
  bool inFrame_ = false;
  // A scene changed: the heap is released at the end of the next frame drawn.
  bool releaseHeapAfterDraw_ = false;
  bool ending_ = false;
  double interval_ = 1.0 / 60.0;
  std::uint64_t frames_ = 0;
  std::function<void(FramePhase)> phaseObserver_;
};

}  // namespace eng
