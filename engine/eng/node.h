// The scene-graph node: transform, tree, lifecycle, and the node's timers and actions.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "eng/geometry.h"
#include "eng/object.h"
#include "eng/scheduler.h"

namespace eng {

class Action;
class Renderer;

// Tag value of a node or action that has none.
inline constexpr int kNoTag = -1;

class Node : public Object {
 public:
  // New autoreleased empty node.
  static Node* create();
  Node();
  ~Node() override;
  // Second-stage initialisation; false aborts create().
  virtual bool init() { return true; }

  // ---- Tree -------------------------------------------------------------------------------
  // Adds child at z 0 (its tag unchanged). The child is retained; it enters if this node runs.
  void addChild(Node* child);
  // Adds child at local z order z.
  void addChild(Node* child, int z);
  // Adds child at z and sets its tag.
  virtual void addChild(Node* child, int z, int tag);
  // First child with this tag, or null.
  Node* getChildByTag(int tag) const;
  // Children in drawing order (z, then order of arrival).
  const std::vector<Node*>& children() const;
  std::size_t childCount() const { return children_.size(); }
  Node* parent() const { return parent_; }
  // Removes this node from its parent; with cleanup its actions, timers and listeners stop (recursively).
  void removeFromParent(bool cleanup = true);
  // Removes child (a no-op when it is not a child).
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeAllChildren(bool cleanup = true);
  // Moves child to local z order z; it becomes the last arrival at that z.
  void reorderChild(Node* child, int z);
  // Stops this node's actions, timers and listeners, and those of every descendant.
  virtual void cleanup();

  // ---- Properties ---------------------------------------------------------------------------
  // Position in the parent's space, design points: of the anchor (of the lower-left corner for
  // nodes that ignore the anchor for positioning, such as layers).
  virtual void setPosition(Vec2 position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  Vec2 position() const { return position_; }
  float positionX() const { return position_.x; }
  float positionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  // Anchor as a fraction of the content size (0..1 each way).
  virtual void setAnchorPoint(Vec2 anchor);
  Vec2 anchorPoint() const { return anchor_; }
  // Anchor in points of the content size.
  Vec2 anchorPointInPoints() const { return anchorInPoints_; }
  // Content size in points; changing it moves the anchor in points.
  virtual void setContentSize(Size size);
  Size contentSize() const { return contentSize_; }
  void setScale(float s) { setScaleX(s); setScaleY(s); }
  // Uniform scale (the x scale when they differ).
  float scale() const { return scaleX_; }
  virtual void setScaleX(float s);
  virtual void setScaleY(float s);
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // Rotation in degrees, clockwise; not reduced modulo 360.
  virtual void setRotation(float degrees);
  float rotation() const { return rotation_; }
  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  // True when this node and every ancestor is visible.
  bool isVisibleInTree() const;
  // Opacity 0..255. It reaches the children only when cascading is on for this node.
  virtual void setOpacity(std::uint8_t opacity);
  std::uint8_t opacity() const { return opacity_; }
  // Opacity after cascading from ancestors that cascade.
  std::uint8_t displayedOpacity() const;
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  virtual void setColor(Color3B color) { color_ = color; }
  Color3B color() const { return color_; }
  Color3B displayedColor() const;
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }
  // Local z order among siblings.
  int zOrder() const { return z_; }
  // Order of arrival among siblings of the same z (higher arrived later).
  std::uint64_t orderOfArrival() const { return arrival_; }
  // Layers and scenes are placed by their lower-left corner whatever the anchor.
  void setIgnoreAnchorForPosition(bool ignore);
  bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
  // Opaque user pointer and retained user object.
  void setUserData(void* data) { userData_ = data; }
  void* userData() const { return userData_; }
  void setUserObject(Object* object);
  Object* userObject() const { return userObject_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& name() const { return name_; }

  // ---- Space ------------------------------------------------------------------------------
  // Transform from this node's space to its parent's.
  Transform nodeToParentTransform() const;
  // Transform from this node's space to world (scene) space.
  Transform nodeToWorldTransform() const;
  Transform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  // World point to this node's space (origin at the lower-left of the content).
  Vec2 convertToNodeSpace(Vec2 world) const;
  // World point to this node's space relative to the anchor.
  Vec2 convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - anchorInPoints_; }
  Vec2 convertToWorldSpace(Vec2 local) const;
  Vec2 convertToWorldSpaceAR(Vec2 local) const { return convertToWorldSpace(local + anchorInPoints_); }
  // Content rectangle in the parent's space (anchor, scale and rotation applied).
  Rect boundingBox() const;

  // ---- Lifecycle ------------------------------------------------------------------------------
  // Called when the node enters a running scene; resumes its actions, timers and listeners.
  virtual void onEnter();
  // Called once a transition into the node's scene has finished (at once without one).
  virtual void onEnterTransitionDidFinish();
  // Called when a transition away from the node's scene starts.
  virtual void onExitTransitionDidStart();
  // Called when the node leaves the running scene; pauses its actions, timers and listeners.
  virtual void onExit();
  // True between onEnter and onExit.
  bool isRunning() const { return running_; }
  // Pauses this node's actions, timers and touch listeners (not its children's).
  void pause();
  void resume();
  // True when paused explicitly with pause().
  bool isPaused() const { return paused_; }

  // ---- Timers -------------------------------------------------------------------------------
  // Calls update(dt) every frame, in the order updates were scheduled.
  void scheduleUpdate();
  void unscheduleUpdate();
  // Per-frame callback of scheduleUpdate; dt in seconds.
  virtual void update(float dt) {}
  // Calls fn every `interval` seconds (0: every frame), repeat extra times after the first
  // (kRepeatForever: until unscheduled), first after `delay` (or interval when delay is 0).
  // Scheduling the same fn again updates its timer; a node that is not running holds it paused.
  template <class T>
  void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0) {
    scheduleKeyed(memberKey(fn), [this, fn](float dt) { (static_cast<T*>(this)->*fn)(dt); }, interval, repeat,
                  delay);
  }
  // Calls fn once after delay seconds.
  template <class T>
  void scheduleOnce(void (T::*fn)(float), float delay) {
    schedule(fn, 0, 0, delay);
  }
  template <class T>
  void unschedule(void (T::*fn)(float)) {
    unscheduleKeyed(memberKey(fn));
  }
  template <class T>
  bool isScheduled(void (T::*fn)(float)) const {
    return isScheduledKeyed(memberKey(fn));
  }
  // Text-keyed forms of the calls above.
  void scheduleKeyed(const std::string& key, std::function<void(float)> fn, float interval, unsigned repeat,
                     float delay);
  void unscheduleKeyed(const std::string& key);
  bool isScheduledKeyed(const std::string& key) const;
  // Stops every timer and the per-frame update of this node.
  void unscheduleAllCallbacks();

  // ---- Actions ------------------------------------------------------------------------------
  // Starts action on this node; its first step is in the next frame. Returns action.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  // Number of actions on this node not yet finished.
  std::size_t numberOfRunningActions() const;

  // ---- Drawing ------------------------------------------------------------------------------
  // Draws this node and its children with world transform `parent` applied.
  virtual void visit(Renderer& renderer, const Transform& parent);
  // Draws this node's own content in world transform `world`.
  virtual void draw(Renderer& renderer, const Transform& world) {}

  // Key of a member function for the scheduler: the function's bytes.
  template <class F>
  static std::string memberKey(F fn) {
    std::string key(sizeof(F), '\0');
    std::memcpy(key.data(), &fn, sizeof(F));
    return key;
  }

 protected:
  // Called after the content size changed.
  virtual void onContentSizeChanged() {}
  void sortChildrenIfNeeded() const;

 private:
  void detachChild(Node* child, std::size_t index, bool cleanup);

  Vec2 position_;
  Vec2 anchor_;
  Vec2 anchorInPoints_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  bool ignoreAnchor_ = false;
  bool running_ = false;
  bool paused_ = false;
  bool cascadeOpacity_ = false;
  bool cascadeColor_ = false;
  std::uint8_t opacity_ = 255;
  Color3B color_;
  int tag_ = kNoTag;
  int z_ = 0;
  std::uint64_t arrival_ = 0;
  Node* parent_ = nullptr;
  mutable std::vector<Node*> children_;
  mutable bool childrenDirty_ = false;
  void* userData_ = nullptr;
  Object* userObject_ = nullptr;
  std::string name_;
};

}  // namespace eng
