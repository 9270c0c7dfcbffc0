#include "eng/director.h"

#include "eng/heap.h"
#include "eng/object.h"
#include "eng/renderer.h"
#include "eng/scene.h"

namespace eng {

namespace {
Director* g_director = nullptr;
}

Director& Director::instance() {
  if (!g_director) g_director = new Director();
  return *g_director;
}

Director* Director::current() { return g_director; }

void Director::resetInstance() {
  if (!g_director) return;
  Director* d = g_director;
  // The queue closes before anything else goes: a thread that posts from now on has its task
  // dropped (with a log line) instead of reaching a director being destroyed.
  MainQueue::setCurrent(nullptr);
  d->mainQueue_->close();
  // Scenes go first, while the scheduler, actions and listeners they unregister from still exist.
  if (d->running_) {
    Ptr<Scene> old = d->running_;
    d->running_.reset();
    if (old->isRunning()) {
      old->onExitTransitionDidStart();
      old->onExit();
    }
    old->cleanup();
  }
  d->pending_.reset();
  d->input_.clear();
  ReleasePool::current().drain();
  // Null the global first: nodes destroyed with the director must not reach back into it.
  g_director = nullptr;
  delete d;
  ReleasePool::current().drain();
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()),
      mainQueue_(std::make_shared<MainQueue>()) {
  MainQueue::setCurrent(mainQueue_);
}

Director::~Director() = default;

void Director::finishFade(FadeTransition* fade) {
  if (running_.get() != fade) return;
  Ptr<Scene> keep(fade);
  Ptr<Scene> next = fade->in_;
  fade->in_.reset();  // handed over: the fade's exit must not exit it
  running_ = next;
  fade->onExit();
  fade->cleanup();
  releaseHeapAfterDraw_ = true;  // the outgoing scene left with the fade
  if (running_) running_->onEnterTransitionDidFinish();
}

void Director::setFrameSize(Size pixels) { frameSize_ = pixels; }

void Director::setDesignResolution(Size design, ResolutionPolicy policy) {
  design_ = design;
  policy_ = policy;
}

Size Director::visibleSize() const {
  if (policy_ == ResolutionPolicy::ExactFit || frameSize_.width <= 0) return design_;
  float scale = frameSize_.width / design_.width;
  return {design_.width, frameSize_.height / scale};
}

float Director::scaleX() const { return frameSize_.width > 0 ? design_.width / frameSize_.width : 1; }

float Director::scaleY() const {
  if (policy_ == ResolutionPolicy::ExactFit) return frameSize_.height > 0 ? design_.height / frameSize_.height : 1;
  return scaleX();
}

Vec2 Director::screenToDesign(Vec2 pixel) const {
  return {pixel.x * scaleX(), (frameSize_.height - pixel.y) * scaleY()};
}

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
  // The later request wins; the earlier one is released without ever running.
  pending_ = scene;
}

void Director::queueInput(std::function<void()> fn) { input_.push_back(std::move(fn)); }

void Director::switchScene() {
  Ptr<Scene> next = std::move(pending_);
  pending_.reset();
  Ptr<Scene> old = running_;
  auto* fade = dynamic_cast<FadeTransition*>(next.get());
  if (fade && old && !old->isTransition()) fade->setOutgoing(old.get());
  if (old) {
    if (!fade) {
      old->onExitTransitionDidStart();
      old->onExit();
      old->cleanup();
    }
  }
  if (fade && old && old->isTransition()) {
    // A fade replacing a fade: the first one's scenes leave with it.
    old->onExit();
    old->cleanup();
  }
  running_ = next;
  old.reset();  // destroyed here unless something else holds it
  releaseHeapAfterDraw_ = true;
  if (running_) {
    running_->onEnter();
    if (!fade) running_->onEnterTransitionDidFinish();
  }
}

void Director::step(float dt) {
  inFrame_ = true;
  ++frames_;
  actions_->setCurrentFrame(frames_);
  scheduler_->advance(dt);

  // Input events the platform queued since the last frame.
  phase(FramePhase::Input);
  {
    std::vector<std::function<void()>> batch;
    batch.swap(input_);
    for (auto& fn : batch) fn();
  }
  // A scene change requested before this frame.
  phase(FramePhase::SceneChange);
  if (pending_) switchScene();
  // Work posted from other threads.
  phase(FramePhase::MainQueue);
  mainQueue_->runPending();
  // Running actions.
  phase(FramePhase::Actions);
  actions_->update(dt, frames_);
  // Per-frame updates, in the order they were scheduled.
  phase(FramePhase::Updates);
  scheduler_->runUpdates(dt);
  // Interval and one-shot timers, by due time.
  phase(FramePhase::Timers);
  scheduler_->runTimers();
  // Drawing.
  phase(FramePhase::Draw);
  if (renderer_ && running_) {
    renderer_->beginFrame();
    running_->visit(*renderer_, Transform::identity());
    renderer_->endFrame();
  }
  // Objects autoreleased during the frame.
  phase(FramePhase::ReleasePool);
  ReleasePool::current().drain();
  if (releaseHeapAfterDraw_ && (!renderer_ || renderer_->frameDrawn())) {
    // The scene that left is freed and the new one has drawn once (its GL states are built, and
    // the driver has let go of what the old scene's frames used): the heap gives back what is free.
    releaseHeapAfterDraw_ = false;
    releaseFreeHeap();
  }
  inFrame_ = false;
}

void Director::frame(float measured) {
  if (!animating_) return;
  float dt = measured;
  if (restarted_) {
    // The first frame after a restart counts one frame interval, never the time away.
    dt = static_cast<float>(interval_);
    restarted_ = false;
  }
  step(dt);
}

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
  if (animating_) return;
  animating_ = true;
  restarted_ = true;
}

}  // namespace eng
