/*
 * Scrolls a container node behind a fixed window that clips it. The content offset is the
 * container's position: 0 at the upper limit of the range and negative down to the lower one. A
 * drag moves the container directly and records its last step as a velocity; on release, update()
 * either coasts on that velocity or plays a timed move back into range. Touching the content stops
 * both. Dragging, coasting and timed moves all pass through moveContainer, which reports each
 * change to the delegate.
 */
#include "eng/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "eng/director.h"
#include "eng/renderer.h"
#include "eng/touch.h"

namespace eng {

namespace {
// A touch must move this far (points) before it counts as a drag.
constexpr float kMoveThreshold = 7;
// Fraction of the speed kept per frame of a deceleration.
constexpr float kDecay = 0.95f;
// Slowest speed (points per frame) before a deceleration stops.
constexpr float kStopSpeed = 1;
// Time of a spring back or of an animated setContentOffset.
constexpr float kSnapSeconds = 0.15f;
// Past an end while dragging, the content follows the finger at this rate.
constexpr float kBounceDrag = 0.5f;
}  // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
  auto* v = new ScrollView();
  if (!v->initWithViewSize(viewSize, container)) {
    delete v;
    return nullptr;
  }
  v->autorelease();
  return v;
}

ScrollView::ScrollView()
    : delegate_(nullptr),
      direction_(Direction::Both),
      bounceable_(true),
      touchEnabled_(true),
      dragging_(false),
      touchMoved_(false),
      decelerating_(false),
      animating_(false),
      animTime_(0),
      animDuration_(0) {}

ScrollView::~ScrollView() {
  // The dispatcher is reached through current(), which is tested because there may be no director
  // at this point.
  if (listener_ && listener_->isRegistered())
    if (Director* d = Director::current()) d->eventDispatcher().remove(listener_.get());
}

bool ScrollView::init() { return initWithViewSize({200, 200}, nullptr); }

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
  setViewSize(viewSize);
  setContainer(container ? container : Layer::create());
  return true;
}

// Sets the window. The base class call is deliberate, since this class's setContentSize sizes the
// container instead.
void ScrollView::setViewSize(Size size) {
  viewSize_ = size;
  Node::setContentSize(size);
}

// Null or the present container changes nothing. With its anchor at (0, 0), the container's
// position is that of its lower-left corner, which the offset arithmetic relies on.
void ScrollView::setContainer(Node* container) {
  if (!container || container == container_.get()) return;
  if (container_) Layer::removeChild(container_.get(), true);
  container_ = container;
  container_->setIgnoreAnchorForPosition(false);
  container_->setAnchorPoint({0, 0});
  container_->setPosition(0, 0);
  Layer::addChild(container_.get(), 0, kNoTag);
}

void ScrollView::setContentSize(Size size) {
  if (container_) container_->setContentSize(size);
  relocate();
}

Size ScrollView::containerSize() const { return container_ ? container_->contentSize() : Size(); }

void ScrollView::setTouchEnabled(bool on) {
  touchEnabled_ = on;
  if (!on) dragging_ = false;
  if (listener_) listener_->setEnabled(on);
}

Vec2 ScrollView::contentOffset() const { return container_ ? container_->position() : Vec2(); }

Vec2 ScrollView::maxContainerOffset() const { return {0, 0}; }

// A window 200 wide over content 500 wide gives -300, or -800 at zoom 2. Content smaller than the
// window gives 0, so the lower limit never exceeds the upper one, as std::clamp requires.
Vec2 ScrollView::minContainerOffset() const {
  Size c = containerSize();
  float s = zoomScale();
  return {std::min(0.0f, viewSize_.width - c.width * s), std::min(0.0f, viewSize_.height - c.height * s)};
}

Vec2 ScrollView::clamp(Vec2 o) const {
  Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
  return {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
}

Vec2 ScrollView::alongDirection(Vec2 d) const {
  switch (direction_) {
    case Direction::None: return {0, 0};
    case Direction::Horizontal: return {d.x, 0};
    case Direction::Vertical: return {0, d.y};
    case Direction::Both: return d;
  }
  return d;
}

// An unchanged offset returns early, so the delegate is told only of real changes.
void ScrollView::moveContainer(Vec2 offset) {
  if (!container_) return;
  if (container_->position() == offset) return;
  container_->setPosition(offset);
  didScroll();
}

void ScrollView::didScroll() {
  if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, kSnapSeconds);
    return;
  }
  animating_ = false;
  decelerating_ = false;
  moveContainer(bounceable_ ? offset : clamp(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
  decelerating_ = false;
  // Handles zero time here, so update() never divides by a zero duration.
  if (seconds <= 0) {
    setContentOffset(offset, false);
    return;
  }
  animating_ = true;
  animFrom_ = contentOffset();
  animTo_ = offset;
  animTime_ = 0;
  animDuration_ = seconds;
}

void ScrollView::setZoomScale(float scale) {
  if (!container_ || scale <= 0 || container_->scale() == scale) return;
  container_->setScale(scale);
  // The delegate is told before the offset is brought into the new range, so it may still see one
  // outside it.
  if (delegate_) delegate_->scrollViewDidZoom(this);
  relocate();
}

float ScrollView::zoomScale() const { return container_ ? container_->scale() : 1; }

bool ScrollView::isInView(Vec2 worldPoint) const {
  Vec2 p = convertToNodeSpace(worldPoint);
  return Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(p);
}

// Children go into the container and scroll with it; only the container itself is attached to the
// view.
void ScrollView::addChild(Node* child, int z, int tag) {
  if (!container_ || child == container_.get()) {
    Layer::addChild(child, z, tag);
    return;
  }
  container_->addChild(child, z, tag);
}

void ScrollView::onEnter() {
  Layer::onEnter();
  if (!listener_) {
    listener_ = TouchOneByOneListener::create();
    listener_->setSwallowTouches(true);
    // Registered only between onEnter and onExit: the call-backs never see a dead view.
    listener_->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
  }
  // Applies a setTouchEnabled() made before the listener existed.
  listener_->setEnabled(touchEnabled_);
  if (!listener_->isRegistered()) Director::instance().eventDispatcher().addWithSceneGraphPriority(listener_.get(), this);
  scheduleUpdate();
}

void ScrollView::onExit() {
  if (listener_ && listener_->isRegistered())
    if (Director* d = Director::current()) d->eventDispatcher().remove(listener_.get());
  dragging_ = false;
  Layer::onExit();
}

bool ScrollView::onTouchBegan(Touch* touch) {
  // While one drag is on, a second touch is refused.
  if (!isVisibleInTree() || !touchEnabled_ || dragging_ || !isInView(touch->location())) return false;
  dragging_ = true;
  touchMoved_ = false;
  decelerating_ = false;
  animating_ = false;
  velocity_ = {0, 0};
  lastPoint_ = touch->location();
  return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
  if (!dragging_) return;
  Vec2 delta = alongDirection(touch->location() - lastPoint_);
  // The distance counts in both axes, whatever the scroll direction. lastPoint_ stays put below
  // the threshold, so no travel is lost: with the finger at 3, 6 and then 9 points, the third call
  // moves the content by 9.
  if (!touchMoved_ && (touch->location() - touch->startLocation()).length() < kMoveThreshold) return;
  touchMoved_ = true;
  lastPoint_ = touch->location();
  Vec2 target = contentOffset() + delta;
  if (!bounceable_) {
    target = clamp(target);
  } else {
    // Past an end the content lags the finger.
    Vec2 inside = clamp(target);
    // The whole overshoot is halved on every move, not just the new part. From an end, two moves
    // of 10 points outwards give 5, then (5 + 10) / 2 = 7.5.
    target = inside + (target - inside) * kBounceDrag;
  }
  // Taken before the move and after clamping or lag, so it is the step the content really makes.
  velocity_ = target - contentOffset();
  moveContainer(target);
}

void ScrollView::onTouchEnded(Touch*) {
  if (!dragging_) return;
  dragging_ = false;
  if (touchMoved_ && velocity_.length() >= kStopSpeed) {
    decelerating_ = true;
  } else {
    // Also brings back content that was caught past an end and let go without a drag.
    relocate();
  }
}

void ScrollView::onTouchCancelled(Touch* touch) { onTouchEnded(touch); }

// Brings an offset outside the range back to the nearest end. The spring needs update() calls, so
// a view that is not running jumps there instead.
void ScrollView::relocate() {
  Vec2 inside = clamp(contentOffset());
  if (inside == contentOffset()) return;
  if (bounceable_ && isRunning()) {
    setContentOffsetInDuration(inside, kSnapSeconds);
  } else {
    moveContainer(inside);
  }
}

void ScrollView::update(float dt) {
  if (animating_) {
    animTime_ += dt;
    float t = std::min(1.0f, animTime_ / animDuration_);
    // Ease out: fast at first, exact at the end.
    float e = 1 - (1 - t) * (1 - t);
    // Halfway through the time, e is 0.75. The last step uses animTo_ itself, so no rounding is
    // left in the final offset.
    moveContainer(t >= 1 ? animTo_ : animFrom_ + (animTo_ - animFrom_) * e);
    if (t >= 1) animating_ = false;
    return;
  }
  if (!decelerating_ || dragging_) return;
  // Velocity is a step per call and dt is not used, so the distance coasted depends on the number
  // of frames. A start of 20 falls below the stop speed on the 59th call if no end is met.
  Vec2 target = contentOffset() + velocity_;
  Vec2 inside = clamp(target);
  if (!bounceable_) target = inside;
  velocity_ = velocity_ * kDecay;
  bool outside = !(inside == target);
  moveContainer(target);
  // A bounceable view may take one step past an end before relocate() springs it back. Without
  // bounce the target is already clamped, so only the decay ends the coasting.
  if (velocity_.length() < kStopSpeed || outside) {
    decelerating_ = false;
    relocate();
  }
}

void ScrollView::visit(Renderer& renderer, const Transform& parent) {
  if (!isVisible()) return;
  // The window is placed by this node's own transform, so the clip follows the view when it is
  // moved or scaled.
  const Transform world = parent * nodeToParentTransform();
  const Rect window(0, 0, viewSize_.width, viewSize_.height);
  renderer.beginClipShape();
  renderer.drawSolidRect(world, window, {0, 0, 0, 0});
  renderer.beginClipped();
  Layer::visit(renderer, parent);
  renderer.endClipped();
  // Must be the same shape as before the content, as the renderer's clip calls require. Its
  // transparent colour leaves no mark, since clipping goes by geometry.
  renderer.drawSolidRect(world, window, {0, 0, 0, 0});
  renderer.endClip();
}

}  // namespace eng
