/*
 * Sets up a screen root the size of the visible area and runs a timed fade between two such roots.
 * While the fade runs it stands in for both scenes: it enters the new one, visits one of the two
 * each frame and draws a colour over it. Elapsed time drives both the choice of scene and the
 * cover's opacity. When time is up it calls the director's finishFade, and its own exit closes
 * whichever scenes it still holds.
 */
#include "eng/scene.h"

#include <algorithm>

#include "eng/director.h"
#include "eng/renderer.h"

namespace eng {

Scene* Scene::create() { return createObject<Scene>(); }

Scene::Scene() {
  setIgnoreAnchorForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
}

bool Scene::init() {
  setContentSize(Director::instance().visibleSize());
  return true;
}

FadeTransition* FadeTransition::create(float duration, Scene* next, Color3B color) {
  auto* t = new FadeTransition();
  if (!t->init(duration, next, color)) {
    delete t;
    return nullptr;
  }
  t->autorelease();
  return t;
}

bool FadeTransition::init(float duration, Scene* next, Color3B color) {
  if (!next || !Scene::init()) return false;
  in_ = next;
  duration_ = duration;
  color_ = color;
  return true;
}

void FadeTransition::onEnter() {
  Scene::onEnter();
  // The flag pairs one suspension with one release in onExit, even if onEnter runs twice.
  if (!suspending_) {
    suspending_ = true;
    Director::instance().eventDispatcher().suspendForTransition(true);
  }
  if (out_) out_->onExitTransitionDidStart();
  if (in_ && !in_->isRunning()) in_->onEnter();
  scheduleUpdate();
}

void FadeTransition::onExit() {
  Scene::onExit();
  if (out_) {
    // The local reference keeps the scene alive through its exit and cleanup, while the member is
    // already empty for code that runs inside them.
    Ptr<Scene> out = out_;
    out_.reset();
    if (out->isRunning()) out->onExit();
    out->cleanup();
  }
  if (in_) {
    Ptr<Scene> in = in_;
    in_.reset();
    if (in->isRunning()) in->onExit();
    in->cleanup();
  }
  if (suspending_) {
    suspending_ = false;
    if (Director* d = Director::current()) d->eventDispatcher().suspendForTransition(false);
  }
}

void FadeTransition::update(float dt) {
  if (finished_) return;
  elapsed_ += dt;
  // The small slack absorbs rounding in the summed dt.
  if (elapsed_ + 1e-6f >= duration_) {
    finished_ = true;
    Director::instance().finishFade(this);
  }
}

// Rises from 0 to 255 at half time and falls back: with a duration of 2, both 0.5 and 1.5 seconds
// give 127.
std::uint8_t FadeTransition::coverOpacity() const {
  if (duration_ <= 0) return 0;
  float t = std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
  float cover = t < 0.5f ? t * 2 : (1 - t) * 2;
  return static_cast<std::uint8_t>(cover * 255);
}

void FadeTransition::visit(Renderer& renderer, const Transform& parent) {
  // The scenes swap at half time, when the cover is opaque. A duration of 0 shows the new scene at
  // once.
  bool firstHalf = duration_ > 0 && elapsed_ < duration_ * 0.5f;
  if (firstHalf && out_) out_->visit(renderer, parent);
  if (!firstHalf && in_) in_->visit(renderer, parent);
  draw(renderer, parent);
}

void FadeTransition::draw(Renderer& renderer, const Transform& world) {
  Size s = contentSize();
  renderer.drawSolidRect(world, {0, 0, s.width, s.height}, Color4B(color_, coverOpacity()));
}

}  // namespace eng
