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
struct ActionList;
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
  // Number of children.
  std::size_t childCount() const { return children_.size(); }
  // Node this one is a child of, or null.
  Node* parent() const { return parent_; }
  // Removes this node from its parent; with cleanup its actions, timers and listeners stop (recursively).
  void removeFromParent(bool cleanup = true);
  // Removes child (a no-op when it is not a child).
  virtual void removeChild(Node* child, bool cleanup = true);
  // Removes the first child with this tag (a no-op when there is none).
  void removeChildByTag(int tag, bool cleanup = true);
  // Removes every child, newest first.
  virtual void removeAllChildren(bool cleanup = true);
  // Moves child to local z order z; it becomes the last arrival at that z.
  void reorderChild(Node* child, int z);
  // Stops this node's actions, timers and listeners, and those of every descendant.
  virtual void cleanup();

  // ---- Properties ---------------------------------------------------------------------------
  // Position in the parent's space, design points: of the anchor (of the lower-left corner for
  // nodes that ignore the anchor for positioning, such as layers).
  virtual void setPosition(Vec2 position);
  // Position from two coordinates, design points.
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  // Position in the parent's space, design points.
  Vec2 position() const { return position_; }
  float positionX() const { return position_.x; }
  float positionY() const { return position_.y; }
  // One coordinate of the position, design points.
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  // Anchor as a fraction of the content size (0..1 each way).
  virtual void setAnchorPoint(Vec2 anchor);
  // Anchor as a fraction of the content size.
  Vec2 anchorPoint() const { return anchor_; }
  // Anchor in points of the content size.
  Vec2 anchorPointInPoints() const { return anchorInPoints_; }
  // Content size in points; changing it moves the anchor in points.
  virtual void setContentSize(Size size);
  // Content size in points.
  Size contentSize() const { return contentSize_; }
  // Same scale factor on both axes (1: natural size).
  void setScale(float s) {
    setScaleX(s);
    setScaleY(s);
  }
  // Uniform scale (the x scale when they differ).
  float scale() const { return scaleX_; }
  // Scale factor along x, about the anchor.
  virtual void setScaleX(float s);
  // Scale factor along y, about the anchor.
  virtual void setScaleY(float s);
  // Scale factors along x and y.
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // Rotation in degrees, clockwise; not reduced modulo 360.
  virtual void setRotation(float degrees);
  // Rotation in degrees, clockwise, as set.
  float rotation() const { return rotation_; }
  // An invisible node and its children are not drawn (their listeners still hear touches).
  virtual void setVisible(bool visible) { visible_ = visible; }
  // This node's own visibility flag.
  bool isVisible() const { return visible_; }
  // True when this node and every ancestor is visible.
  bool isVisibleInTree() const;
  // Opacity 0..255. It reaches the children only when cascading is on for this node.
  virtual void setOpacity(std::uint8_t opacity);
  // This node's own opacity, 0..255.
  std::uint8_t opacity() const { return opacity_; }
  // Opacity after cascading from ancestors that cascade.
  std::uint8_t displayedOpacity() const;
  // With cascading on, children's displayed opacity is multiplied by this node's.
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  // True when opacity cascades to the children.
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  // Tint colour; reaches the children only when colour cascading is on.
  virtual void setColor(Color3B color) { color_ = color; }
  // This node's own colour.
  Color3B color() const { return color_; }
  // Colour after cascading from ancestors that cascade.
  Color3B displayedColor() const;
  // With cascading on, children's displayed colour is multiplied by this node's.
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  // Number that finds the node among its siblings (kNoTag: none).
  void setTag(int tag) { tag_ = tag; }
  // The node's tag (kNoTag: none).
  int tag() const { return tag_; }
  // Local z order among siblings.
  int zOrder() const { return z_; }
  // Order of arrival among siblings of the same z (higher arrived later).
  std::uint64_t orderOfArrival() const { return arrival_; }
  // Layers and scenes are placed by their lower-left corner whatever the anchor.
  void setIgnoreAnchorForPosition(bool ignore);
  // True when the position names the lower-left corner.
  bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
  // Opaque user pointer and retained user object.
  void setUserData(void* data) { userData_ = data; }
  // The opaque user pointer.
  void* userData() const { return userData_; }
  // Retains object (releasing the previous one) for as long as the node holds it.
  void setUserObject(Object* object);
  // The retained user object, or null.
  Object* userObject() const { return userObject_; }
  // Free text name (tests and debugging).
  void setName(std::string name) { name_ = std::move(name); }
  // The node's name.
  const std::string& name() const { return name_; }

  // ---- Space ------------------------------------------------------------------------------
  // Transform from this node's space to its parent's.
  Transform nodeToParentTransform() const;
  // Transform from this node's space to world (scene) space.
  Transform nodeToWorldTransform() const;
  // Transform from world (scene) space to this node's space.
  Transform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  // World point to this node's space (origin at the lower-left of the content).
  Vec2 convertToNodeSpace(Vec2 world) const;
  // World point to this node's space relative to the anchor.
  Vec2 convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - anchorInPoints_; }
  // Point in this node's space (origin at the lower-left of the content) to world space.
  Vec2 convertToWorldSpace(Vec2 local) const;
  // Point relative to the anchor to world space.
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
  // Resumes what pause() stopped (at once when the node runs, else when it enters).
  void resume();
  // True when paused explicitly with pause().
  bool isPaused() const { return paused_; }

  // ---- Timers -------------------------------------------------------------------------------
  // Calls update(dt) every frame, in the order updates were scheduled.
  void scheduleUpdate();
  // Stops the per-frame update.
  void unscheduleUpdate();
  // Per-frame callback of scheduleUpdate; dt in seconds.
  virtual void update(float dt) {}
  // Calls fn every `interval` seconds (0: every frame), repeat extra times after the first
  // (kRepeatForever: until unscheduled), first after `delay` (or interval when delay is 0).
  // Scheduling the same fn again updates its timer; a node that is not running holds it paused.
  template <class T>
  void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0) {
    scheduleKeyed(
        memberKey(fn), [this, fn](float dt) { (static_cast<T*>(this)->*fn)(dt); }, interval, repeat, delay);
  }
  // Calls fn once after delay seconds.
  template <class T>
  void scheduleOnce(void (T::*fn)(float), float delay) {
    schedule(fn, 0, 0, delay);
  }
  // Stops the timer of fn (also from inside its own call).
  template <class T>
  void unschedule(void (T::*fn)(float)) {
    unscheduleKeyed(memberKey(fn));
  }
  // True while a timer of fn runs.
  template <class T>
  bool isScheduled(void (T::*fn)(float)) const {
    return isScheduledKeyed(memberKey(fn));
  }
  // Text-keyed forms of the calls above.
  void scheduleKeyed(const std::string& key, std::function<void(float)> fn, float interval, unsigned repeat,
                     float delay);
  // Stops the timer under key (also from inside its own call).
  void unscheduleKeyed(const std::string& key);
  // True while a timer runs under key.
  bool isScheduledKeyed(const std::string& key) const;
  // Stops every timer and the per-frame update of this node.
  void unscheduleAllCallbacks();

  // ---- Actions ------------------------------------------------------------------------------
  // Starts action on this node; its first step is in the next frame. Returns action.
  Action* runAction(Action* action);
  // Stops every action of this node, leaving its properties where they are.
  void stopAllActions();
  // Stops one action of this node (a no-op when it is not running here).
  void stopAction(Action* action);
  // Stops the first running action with this tag.
  void stopActionByTag(int tag);
  // First running action with this tag, or null.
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
  friend class ActionManager;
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
  // Kept by the action manager so that a node's actions cost no look-up: its action list (from its
  // first action until the list is dropped empty), and the slot of its frame runs + 1 while it has
  // any, else 0.
  ActionList* actions_ = nullptr;
  std::uint8_t opacity_ = 255;
  Color3B color_;
  int tag_ = kNoTag;
  std::uint32_t frameSlot_ = 0;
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
