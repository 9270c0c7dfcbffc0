/*
 * Implements a scene tree in which parents retain their children and children point back without
 * retaining. Transforms and displayed opacity and colour are worked out on demand by following
 * those links. Adding to a running node sends the child its enter callbacks and removing sends the
 * exit ones, while running_ and paused_ together decide whether newly registered timers and
 * actions start paused. Child order is sorted lazily behind childrenDirty_. The lifecycle and
 * clean-up walks go over a retained snapshot, because their callbacks may edit the tree.
 */
#include "eng/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "eng/action.h"
#include "eng/action_manager.h"
#include "eng/director.h"
#include "eng/log.h"

namespace eng {

namespace {
// One counter serves every parent, so no two insertions share a number. The increment is not
// atomic, so tree edits must stay on one thread.
std::uint64_t g_nextArrival = 1;

// A copy of a node's children for a walk that calls out (the calls may add and remove children),
// kept on the stack for the few children most nodes have.
class ChildSnapshot {
 public:
  // Up to eight pointers stay in inline_; a ninth moves the whole list to heap_. Only the pointers
  // are copied, so a caller that runs callbacks must retain the children itself.
  explicit ChildSnapshot(const std::vector<Node*>& children) : size_(children.size()) {
    if (size_ > kInline) {
      heap_.assign(children.begin(), children.end());
      data_ = heap_.data();
    } else {
      std::copy(children.begin(), children.end(), inline_);
    }
  }
  // Copying is barred because data_ may point into this object's own inline_ buffer, which a
  // member-wise copy would keep pointing at.
  ChildSnapshot(const ChildSnapshot&) = delete;
  ChildSnapshot& operator=(const ChildSnapshot&) = delete;
  Node* const* begin() const { return data_; }
  Node* const* end() const { return data_ + size_; }

 private:
  static constexpr std::size_t kInline = 8;
  std::size_t size_;
  Node* inline_[kInline];
  Node** data_ = inline_;
  std::vector<Node*> heap_;
};
}  // namespace

Node* Node::create() { return createObject<Node>(); }

Node::Node() : anchor_(0, 0) {}

Node::~Node() {
  // The director may already be gone at shutdown, in which case there is nothing to unregister
  // from.
  if (Director* d = Director::current()) {
    d->actionManager().removeAllFromTarget(this);
    d->scheduler().unscheduleAllForTarget(this);
    d->eventDispatcher().removeForNode(this);
  }
  // Reached without a director too, since this bookkeeping lives in the node's own fields.
  if (actions_ || frameSlot_ != 0) ActionManager::forget(this);
  std::vector<Node*> kids;
  // The list is emptied before any release, so code run by a child's destructor finds no
  // half-released entries here.
  kids.swap(children_);
  for (Node* child : kids) {
    // A child held elsewhere outlives this node, so its back pointer must not dangle.
    child->parent_ = nullptr;
    child->release();
  }
  if (userObject_) userObject_->release();
}

// ---- Tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, 0, child ? child->tag_ : kNoTag); }

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kNoTag); }

void Node::addChild(Node* child, int z, int tag) {
  // Misuse is refused in every build, with a line that names it.
  if (!child) {
    log("Node::addChild: null child refused");
    return;
  }
  if (child->parent_) {
    log("Node::addChild: node %llu already has a parent (node %llu); refused",
        static_cast<unsigned long long>(child->objectId()),
        static_cast<unsigned long long>(child->parent_->objectId()));
    return;
  }
  child->retain();
  child->parent_ = this;
  child->z_ = z;
  child->tag_ = tag;
  // Taken afresh on each insertion, so a child removed and added again counts as the newest.
  child->arrival_ = g_nextArrival++;
  // The newest child goes after every child of its z or lower: a child whose z is not below the
  // last one's keeps the list in order.
  if (!children_.empty() && z < children_.back()->z_) childrenDirty_ = true;
  children_.push_back(child);
  // The child is already linked and listed when these run, so its callbacks can use parent() and
  // its siblings.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

// Searches in stored order without sorting first; with duplicate tags the earliest stored child
// wins.
Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_)
    if (child->tag_ == tag) return child;
  return nullptr;
}

// The reference is to the live list, so adding or removing children while iterating it invalidates
// the iterators.
const std::vector<Node*>& Node::children() const {
  sortChildrenIfNeeded();
  return children_;
}

void Node::sortChildrenIfNeeded() const {
  if (!childrenDirty_) return;
  // Arrival numbers are unique, so the order is total and a plain sort gives the stable order.
  std::sort(children_.begin(), children_.end(),
            [](const Node* a, const Node* b) { return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_; });
  childrenDirty_ = false;
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  // Searched from the newest: removing children newest first, or all of them, stays linear.
  auto it = std::find(children_.rbegin(), children_.rend(), child);
  if (it == children_.rend()) return;
  // A reverse iterator's distance to rend() is the forward index plus one: with three children and
  // a match on the last, the distance is 3 and the index 2.
  detachChild(child, static_cast<std::size_t>(children_.rend() - it) - 1, cleanup);
}

// The exit callbacks and the clean-up run while the child is still linked to this node; only
// afterwards is it erased and its parent_ cleared.
void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
  // Keep the child alive through its exit callbacks, which may release it elsewhere.
  child->retain();
  if (running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The exit callbacks may have reordered or removed children: check the child is still at index,
  // else find it again.
  auto it = index < children_.size() && children_[index] == child
                ? children_.begin() + static_cast<std::ptrdiff_t>(index)
                : std::find(children_.begin(), children_.end(), child);
  // If a callback already removed the child, the tree's reference went with that removal, and
  // releasing it again here would be one too many.
  if (it != children_.end()) {
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();  // the tree's reference
  }
  child->release();  // the reference taken above
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// Taking from the back means no erase has to shift later entries. The emptiness test is repeated,
// so children added by exit callbacks are removed as well.
void Node::removeAllChildren(bool cleanup) {
  while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::reorderChild(Node* child, int z) {
  if (!child || child->parent_ != this) return;
  child->z_ = z;
  // Renewed even when z is unchanged, so the call also brings a child in front of siblings at the
  // same z.
  child->arrival_ = g_nextArrival++;
  childrenDirty_ = true;
}

void Node::cleanup() {
  if (Director* d = Director::current()) {
    d->actionManager().removeAllFromTarget(this);
    d->scheduler().unscheduleAllForTarget(this);
    d->eventDispatcher().removeForNode(this);
  }
  // Children may be removed by the clean-up of their siblings' callbacks: walk a snapshot.
  const ChildSnapshot kids(children_);
  // All are retained before the first callback, so one child's clean-up cannot destroy a sibling
  // still waiting its turn. There is no parent check: a sibling removed meanwhile is still cleaned
  // up.
  for (Node* child : kids) child->retain();
  for (Node* child : kids) {
    child->cleanup();
    child->release();
  }
}

// ---- Properties ------------------------------------------------------------------------------

void Node::setPosition(Vec2 position) { position_ = position; }

void Node::setAnchorPoint(Vec2 anchor) {
  anchor_ = anchor;
  // For a 200 by 100 node, an anchor of (0.5, 0.5) gives (100, 50). This cached value must follow
  // both the anchor and the content size.
  anchorInPoints_ = {contentSize_.width * anchor.x, contentSize_.height * anchor.y};
}

void Node::setContentSize(Size size) {
  // Setting an equal size does nothing, so the hook below runs only on a real change, after the
  // anchor is up to date.
  if (size == contentSize_) return;
  contentSize_ = size;
  anchorInPoints_ = {size.width * anchor_.x, size.height * anchor_.y};
  onContentSizeChanged();
}

void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

void Node::setOpacity(std::uint8_t opacity) { opacity_ = opacity; }

// Recurses upward until a parent that does not cascade. Division truncates: 128 under a parent
// displayed at 128 gives 16384 / 255, which is 64.
std::uint8_t Node::displayedOpacity() const {
  if (parent_ && parent_->cascadeOpacity_)
    return static_cast<std::uint8_t>(opacity_ * parent_->displayedOpacity() / 255);
  return opacity_;
}

Color3B Node::displayedColor() const {
  if (parent_ && parent_->cascadeColor_) {
    Color3B p = parent_->displayedColor();
    return {static_cast<std::uint8_t>(color_.r * p.r / 255), static_cast<std::uint8_t>(color_.g * p.g / 255),
            static_cast<std::uint8_t>(color_.b * p.b / 255)};
  }
  return color_;
}

void Node::setIgnoreAnchorForPosition(bool ignore) { ignoreAnchor_ = ignore; }

void Node::setUserObject(Object* object) {
  // The new object is retained first, so setting the object already held cannot delete it.
  if (object) object->retain();
  if (userObject_) userObject_->release();
  userObject_ = object;
}

// ---- Space -----------------------------------------------------------------------------------

Transform Node::nodeToParentTransform() const {
  float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
  float cs = 1, sn = 0;
  if (rotation_ != 0) {
    cs = std::cos(radians);
    sn = std::sin(radians);
  }
  Transform t;
  // Clockwise rotation in a y-up space, after the scale.
  t.a = cs * scaleX_;
  t.b = -sn * scaleX_;
  t.c = sn * scaleY_;
  t.d = cs * scaleY_;
  // With position (10, 20), anchor point (50, 50) and no scale or rotation, the translation is
  // (-40, -30); when the anchor is ignored, placed becomes (60, 70) and the translation (10, 20),
  // which puts the lower-left corner on the position.
  Vec2 placed = ignoreAnchor_ ? position_ + anchorInPoints_ : position_;
  t.tx = placed.x - (t.a * anchorInPoints_.x + t.c * anchorInPoints_.y);
  t.ty = placed.y - (t.b * anchorInPoints_.x + t.d * anchorInPoints_.y);
  return t;
}

Transform Node::nodeToWorldTransform() const {
  Transform t = nodeToParentTransform();
  // Each ancestor multiplies on the left, so the node's own transform applies first. Nothing is
  // cached, and the cost grows with depth.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::boundingBox() const {
  return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// ---- Lifecycle -------------------------------------------------------------------------------

void Node::onEnter() {
  // Set before the walk, so a child added by a callback enters through addChild; the running_ test
  // below then prevents a second enter.
  running_ = true;
  const ChildSnapshot kids(children());
  for (Node* child : kids) child->retain();
  for (Node* child : kids) {
    if (child->parent_ == this && !child->running_) child->onEnter();
    child->release();
  }
  // An explicit pause() survives entering the scene; only resume() lifts it.
  if (!paused_) {
    if (Director* d = Director::current()) {
      d->scheduler().resumeTarget(this);
      d->actionManager().resumeTarget(this);
    }
  }
}

void Node::onEnterTransitionDidFinish() {
  const ChildSnapshot kids(children());
  for (Node* child : kids) child->retain();
  for (Node* child : kids) {
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
    child->release();
  }
}

void Node::onExitTransitionDidStart() {
  const ChildSnapshot kids(children());
  for (Node* child : kids) child->retain();
  for (Node* child : kids) {
    if (child->parent_ == this) child->onExitTransitionDidStart();
    child->release();
  }
}

void Node::onExit() {
  if (Director* d = Director::current()) {
    d->scheduler().pauseTarget(this);
    d->actionManager().pauseTarget(this);
  }
  // Cleared before the children exit, so a child added by their callbacks is not entered. paused_
  // is left alone for the next onEnter.
  running_ = false;
  const ChildSnapshot kids(children());
  for (Node* child : kids) child->retain();
  for (Node* child : kids) {
    if (child->parent_ == this && child->running_) child->onExit();
    child->release();
  }
}

void Node::pause() {
  paused_ = true;
  Director& d = Director::instance();
  d.scheduler().pauseTarget(this);
  d.actionManager().pauseTarget(this);
}

void Node::resume() {
  paused_ = false;
  // Outside a running scene only the flag changes, and onEnter does the resuming.
  if (!running_) return;
  Director& d = Director::instance();
  d.scheduler().resumeTarget(this);
  d.actionManager().resumeTarget(this);
}

// ---- Timers ----------------------------------------------------------------------------------

void Node::scheduleUpdate() {
  // The last argument starts the update paused while the node is not running or is paused. The
  // lambda holds a bare this, so the destructor's unscheduling must remove it.
  Director::instance().scheduler().scheduleUpdate(
      this, [this](float dt) { update(dt); }, !running_ || paused_);
}

void Node::unscheduleUpdate() { Director::instance().scheduler().unscheduleUpdate(this); }

void Node::scheduleKeyed(const std::string& key, std::function<void(float)> fn, float interval, unsigned repeat,
                         float delay) {
  Director::instance().scheduler().schedule(this, key, std::move(fn), interval, repeat, delay, !running_ || paused_);
}

void Node::unscheduleKeyed(const std::string& key) { Director::instance().scheduler().unschedule(this, key); }

bool Node::isScheduledKeyed(const std::string& key) const {
  return Director::instance().scheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() { Director::instance().scheduler().unscheduleAllForTarget(this); }

// ---- Actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  Director::instance().actionManager().add(action, this, !running_ || paused_);
  return action;
}

void Node::stopAllActions() { Director::instance().actionManager().removeAllFromTarget(this); }

void Node::stopAction(Action* action) { Director::instance().actionManager().remove(action, this); }

void Node::stopActionByTag(int tag) { Director::instance().actionManager().removeByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return Director::instance().actionManager().getByTag(tag, this); }

std::size_t Node::numberOfRunningActions() const { return Director::instance().actionManager().runningCount(this); }

// ---- Drawing ---------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Transform& parent) {
  if (!visible_) return;
  Transform world = parent * nodeToParentTransform();
  sortChildrenIfNeeded();
  std::size_t i = 0;
  // Children with negative z are drawn behind this node's own content, the rest in front: z values
  // -1, 0 and 2 give -1, self, 0, 2.
  for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(renderer, world);
  draw(renderer, world);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

}  // namespace eng
