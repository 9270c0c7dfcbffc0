/*
 * Scrolls a container node behind a fixed window by moving the container's position, which is
 * itself the content offset. Dragging, the glide after a release, the bounce back and animated
 * scrolls all reach applyOffset through setContentOffset, so onScroll and the delegate hear of
 * each step. stopScrolling ends both the glide_ action and the keyed deceleration before a touch
 * or an animated scroll takes over. Touches arrive through a listener registered in onEnter and
 * removed in onExit, and touchId_ names the one finger followed. Lifting that finger leads through
 * endDrag to a deceleration, a glide back into bounds, or rest.
 */
#include "eng/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "eng/actions/finite_time_action.h"
#include "eng/actions/interpolate.h"
#include "eng/director.h"
#include "eng/event_dispatcher.h"
#include "eng/renderer.h"
#include "eng/touch.h"

namespace eng {

namespace {
const char* const kDecelerateKey = "scroll_view.decelerate";
// Per-frame factor of the glide after a release, and the speed (points per frame) where it ends.
constexpr float kDeceleration = 0.95f;
// A release at 10 points per frame falls below this after 59 frames (10 * 0.95^59 is about 0.49),
// so that glide lasts roughly a second.
constexpr float kStopSpeed = 0.5f;
}  // namespace

// Glides a scroll view's offset from its value at the first step to `to`, through
// setContentOffset, so the delegate hears of every frame.
class ScrollOffsetTo : public FiniteTimeAction {
 public:
  bool init(float seconds, Vec2 to) {
    setDuration(seconds);
    to_ = to;
    return true;
  }
  // The starting offset is read here and not in init, so content that moved between creating the
  // action and its first step does not jump back.
  void start(Node* target) override {
    FiniteTimeAction::start(target);
    view_ = dynamic_cast<ScrollView*>(target);
    if (view_) from_ = view_->contentOffset();
  }
  void update(float t) override {
    if (target_ && view_) view_->setContentOffset(interpolate::lerp(from_, to_, t));
  }
  void stop() override {
    view_ = nullptr;
    FiniteTimeAction::stop();
  }
  // Carries over only the duration and the goal; the copy reads its own starting offset when it
  // starts.
  ScrollOffsetTo* clone() const override { return createObject<ScrollOffsetTo>(duration(), to_); }

 private:
  ScrollView* view_ = nullptr;
  Vec2 from_;
  Vec2 to_;
};

ScrollView* ScrollView::create(Size size, Node* container) { return createObject<ScrollView>(size, container); }

ScrollView::ScrollView()
    : container_(nullptr),
      direction_(Direction::Both),
      bounceable_(true),
      touchEnabled_(true),
      touchMoved_(false),
      dragging_(false),
      clipping_(true),
      decelerating_(false),
      touchId_(-1),
      delegate_(nullptr) {}

ScrollView::~ScrollView() { unregisterListener(); }

bool ScrollView::init() { return initWithViewSize(Size(200, 200)); }

bool ScrollView::initWithViewSize(Size size, Node* container) {
  if (!Layer::init()) return false;
  setViewSize(size);
  if (!container) {
    container = Layer::create();
    if (!container) return false;
  }
  setContainer(container);
  return true;
}

void ScrollView::setViewSize(Size size) { setContentSize(size); }

// Null or the present container changes nothing. The Node:: versions are called directly because
// this class's addChild and removeChild route children into the container. The offset starts again
// at (0, 0), without a call to onScroll or the delegate.
void ScrollView::setContainer(Node* container) {
  if (!container || container == container_) return;
  Ptr<Node> keep(container);
  if (container_) Node::removeChild(container_, true);
  container_ = container;
  container->setAnchorPoint({0, 0});
  container->setPosition(0, 0);
  Node::addChild(container, 0, container->tag());
}

void ScrollView::setDirection(Direction direction) { direction_ = direction; }

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, kGlideSeconds);
    return;
  }
  // With bounce on, the offset is taken as given, even from code and even out of bounds. With
  // bounce off, each step of a glide or deceleration is clamped here too.
  applyOffset(bounceable_ ? offset : clampedOffset(offset));
}

void ScrollView::applyOffset(Vec2 offset) {
  if (!container_) return;
  // The delegate may remove and release the view: keep it until the call returns.
  Ptr<ScrollView> keep(this);
  container_->setPosition(offset);
  onScroll();
  if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
  stopScrolling();
  glide_ = createObject<ScrollOffsetTo>(seconds, offset);
  runAction(glide_.get());
}

Vec2 ScrollView::contentOffset() const { return container_ ? container_->position() : Vec2(); }

// A 300 x 500 container at scale 1 in a 200 x 200 view gives (-100, -300), with a highest offset
// of (0, 0). One 120 high gives y = 80 both here and in maxContainerOffset, which pins it to the
// top. Neither component exceeds its highest value, as std::clamp requires.
Vec2 ScrollView::minContainerOffset() const {
  if (!container_) return {};
  Size view = viewSize();
  Size content = container_->contentSize();
  float w = content.width * container_->scaleX();
  float h = content.height * container_->scaleY();
  return {std::min(view.width - w, 0.0f), view.height - h};
}

Vec2 ScrollView::maxContainerOffset() const {
  if (!container_) return {};
  float h = container_->contentSize().height * container_->scaleY();
  return {0, std::max(viewSize().height - h, 0.0f)};
}

Vec2 ScrollView::clampedOffset(Vec2 offset) const {
  Vec2 lo = minContainerOffset();
  Vec2 hi = maxContainerOffset();
  return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::setTouchEnabled(bool on) {
  touchEnabled_ = on;
  // Forgetting the id drops the finger in mid-drag: its later moves and its end fail the id check,
  // so no deceleration follows.
  if (!on && touchId_ != -1) {
    touchId_ = -1;
    dragging_ = false;
    touchMoved_ = false;
  }
}

bool ScrollView::isScrolling() const {
  // glide_ still holds its action after the glide has finished, so the pointer alone does not tell
  // whether one is running.
  return decelerating_ || (glide_ && glide_->target() != nullptr && !glide_->isDone());
}

Rect ScrollView::viewRectInWorld() const {
  return nodeToWorldTransform().applyToRect(Rect(0, 0, viewSize().width, viewSize().height));
}

void ScrollView::addChild(Node* child, int z, int tag) {
  if (container_ && child != container_) {
    container_->addChild(child, z, tag);
    return;
  }
  Node::addChild(child, z, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  if (container_ && child->parent() == container_) {
    container_->removeChild(child, cleanup);
    return;
  }
  // Cleared before the node goes, so that the offset methods return zero and touches are refused
  // instead of using a removed container. Children added afterwards go straight into the view.
  if (child == container_) container_ = nullptr;
  Node::removeChild(child, cleanup);
}

void ScrollView::onEnter() {
  Layer::onEnter();
  registerListener();
}

void ScrollView::onExit() {
  unregisterListener();
  touchId_ = -1;
  dragging_ = false;
  stopScrolling();
  Layer::onExit();
}

// The content is cut to the view's rectangle with the renderer's stencil clip (a transparent
// rectangle: its geometry clips), so it nests inside clipping nodes and other views.
void ScrollView::visit(Renderer& renderer, const Transform& parent) {
  if (!clipping_ || !isVisible()) {
    Layer::visit(renderer, parent);
    return;
  }
  // Needed only for the clip rectangle; Layer::visit is given parent, just as in the unclipped
  // path.
  const Transform world = parent * nodeToParentTransform();
  const Size size = viewSize();
  const Rect window(0, 0, size.width, size.height);
  renderer.beginClipShape();
  renderer.drawSolidRect(world, window, {0, 0, 0, 0});
  renderer.beginClipped();
  Layer::visit(renderer, parent);
  renderer.endClipped();
  renderer.drawSolidRect(world, window, {0, 0, 0, 0});
  renderer.endClip();
}

void ScrollView::registerListener() {
  if (!listener_) {
    listener_ = TouchOneByOneListener::create();
    // The listener's call-backs run only while it is registered, which ends in onExit or in the
    // destructor, so they never see a dead view.
    listener_->onTouchBegan = [this](Touch* t) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t) { touchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t) { touchCancelled(t); };
  }
  // The listener is created once and reused each time the view enters; this test keeps it from
  // being added twice.
  if (!listener_->isRegistered())
    Director::instance().eventDispatcher().addWithSceneGraphPriority(listener_.get(), this);
}

void ScrollView::unregisterListener() {
  if (listener_ && listener_->isRegistered())
    if (Director* d = Director::current()) d->eventDispatcher().remove(listener_.get());
}

void ScrollView::stopScrolling() {
  if (glide_) {
    // Moved out first, so glide_ is already empty while the action is being stopped and the local
    // pointer keeps the action alive until then.
    Ptr<Action> glide = std::move(glide_);
    if (glide->target() && Director::current()) stopAction(glide.get());
  }
  if (decelerating_) {
    decelerating_ = false;
    unscheduleKeyed(kDecelerateKey);
  }
}

bool ScrollView::touchBegan(Touch* touch) {
  // One finger at a time; a hidden view (or one under a hidden node) takes nothing.
  if (!touchEnabled_ || touchId_ != -1 || !container_ || !isVisibleInTree()) return false;
  if (!viewRectInWorld().containsPoint(touch->location())) return false;
  // A finger put down on moving content catches it. If that leaves the content out of bounds,
  // endDrag sends it back even when the finger never moved.
  stopScrolling();
  touchId_ = touch->id();
  touchPoint_ = convertToNodeSpace(touch->location());
  velocity_ = {};
  dragging_ = true;
  touchMoved_ = false;
  return true;
}

bool ScrollView::canTakeOverTouch() const {
  return touchEnabled_ && touchId_ == -1 && container_ && isVisibleInTree() && listener_ && listener_->isRegistered();
}

bool ScrollView::takeOverTouch(Touch* touch, TouchOneByOneListener* from) {
  if (!touch || !canTakeOverTouch()) return false;
  // The handover comes before any change of state, so a refusal leaves the view and its running
  // scroll as they were.
  if (!Director::instance().eventDispatcher().handOverTouch(touch->id(), from, listener_.get())) return false;
  stopScrolling();
  touchId_ = touch->id();
  // Starting from where the finger came down makes the touchMoved call below apply the whole
  // travel so far, provided it has reached kTouchSlop.
  touchPoint_ = convertToNodeSpace(touch->startLocation());
  velocity_ = {};
  dragging_ = true;
  touchMoved_ = false;
  touchMoved(touch);
  return true;
}

void ScrollView::touchMoved(Touch* touch) {
  if (touch->id() != touchId_ || !dragging_) return;
  Vec2 point = convertToNodeSpace(touch->location());
  if (!touchMoved_) {
    Vec2 start = convertToNodeSpace(touch->startLocation());
    // touchPoint_ is not advanced while within the slop, so no travel is lost: moves of 5 and then
    // 8 points from the start scroll nothing, then the full 8.
    if (point.distance(start) < kTouchSlop) return;
    touchMoved_ = true;
  }
  Vec2 delta = point - touchPoint_;
  touchPoint_ = point;
  if (direction_ == Direction::Horizontal) delta.y = 0;
  if (direction_ == Direction::Vertical) delta.x = 0;
  // Taken after the locked axis is zeroed, so the glide after a release keeps to the allowed
  // direction as well.
  velocity_ = delta;
  setContentOffset(contentOffset() + delta);
}

void ScrollView::touchEnded(Touch* touch) {
  if (touch->id() != touchId_) return;
  endDrag();
}

void ScrollView::touchCancelled(Touch* touch) {
  if (touch->id() != touchId_) return;
  endDrag();
}

// Shared by a lifted and a cancelled touch. touchMoved_ is left alone, so isTouchMoved() still
// answers for the finished touch until the next one begins.
void ScrollView::endDrag() {
  touchId_ = -1;
  if (!dragging_) return;
  dragging_ = false;
  if (!container_) return;
  // Being out of bounds takes precedence over speed: the content glides back and the release
  // velocity is not used.
  if (contentOffset() != clampedOffset(contentOffset())) {
    relocate();
    return;
  }
  if (touchMoved_ && velocity_.length() >= kStopSpeed) {
    decelerating_ = true;
    scheduleKeyed(
        kDecelerateKey, [this](float dt) { decelerate(dt); }, 0, kRepeatForever, 0);
  }
}

void ScrollView::decelerate(float dt) {
  // Steps are scaled to frames of 1/60 s, so the slowdown hardly depends on the frame rate. At dt
  // = 1/30, frames is 2: a velocity of 10 moves the content 20 points and drops to 9.025.
  float frames = dt * 60.0f;
  Vec2 wanted = contentOffset() + velocity_ * frames;
  velocity_ = velocity_ * std::pow(kDeceleration, frames);
  setContentOffset(wanted);
  Vec2 now = contentOffset();
  // Without bounce, an offset other than the wanted one means the clamp stopped it at an edge.
  // Reaching an edge on one axis ends the glide on both.
  bool stopped = velocity_.length() < kStopSpeed || (!bounceable_ && now != wanted);
  // Only possible with bounce on: the first step past an edge ends the deceleration and hands over
  // to relocate.
  bool outside = now != clampedOffset(now);
  if (!stopped && !outside) return;
  decelerating_ = false;
  unscheduleKeyed(kDecelerateKey);
  if (outside) relocate();
}

// Does nothing when the offset is already in bounds, so no empty glide is started.
void ScrollView::relocate() {
  Vec2 target = clampedOffset(contentOffset());
  if (target != contentOffset()) setContentOffsetInDuration(target, kGlideSeconds);
}

}  // namespace eng
