// A window onto a larger content node (the container) that the finger drags and the code scrolls.
#pragma once

#include "eng/layer.h"
#include "eng/ptr.h"

namespace eng {

class Action;
class ScrollView;
class Touch;
class TouchOneByOneListener;

// Told of every change of a scroll view's content offset.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  // The content offset changed (also when set to the same value, and every frame of an animated
  // scroll, a deceleration or a bounce back).
  virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
  // The zoom changed (the views never zoom; kept for the listeners that implement it).
  virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

// Placed by its lower-left corner like any layer; its content size is the view size. The
// container's position in the view is the content offset: (0, 0) puts the container's lower-left
// corner on the view's, a negative y shows content further up. Children added to the view go into
// the container.
class ScrollView : public Layer {
 public:
  enum class Direction { Horizontal, Vertical, Both };

  // Autoreleased view of `size` design points over `container` (null: a new empty layer).
  static ScrollView* create(Size size, Node* container = nullptr);
  ScrollView();
  ~ScrollView() override;
  bool init() override;
  bool initWithViewSize(Size size, Node* container = nullptr);
  bool init(Size size, Node* container) { return initWithViewSize(size, container); }

  // Size of the window in design points (the node's content size).
  void setViewSize(Size size);
  Size viewSize() const { return contentSize(); }
  // Replaces the scrolled node; the old one is removed. Its anchor becomes (0, 0).
  void setContainer(Node* container);
  Node* container() const { return container_; }
  virtual void setDirection(Direction direction);
  Direction direction() const { return direction_; }

  // Moves the content at once (animated: over a short glide). Without bounce the offset is kept
  // within [minContainerOffset, maxContainerOffset]. The delegate is told at once.
  void setContentOffset(Vec2 offset, bool animated = false);
  // Glides the content to offset over `seconds`, telling the delegate every frame.
  void setContentOffsetInDuration(Vec2 offset, float seconds);
  Vec2 contentOffset() const;
  // Lowest offset each way: the end of the content at the view's far edge. Content shorter than
  // the view stays at the view's top (vertically) and at its left (horizontally).
  Vec2 minContainerOffset() const;
  // Highest offset each way: the start of the content at the view's start.
  Vec2 maxContainerOffset() const;
  // With bounce the finger may drag past the ends and the content glides back on release;
  // without, the offset never leaves its bounds.
  void setBounceable(bool on) { bounceable_ = on; }
  bool isBounceable() const { return bounceable_; }
  // A view with touch off ignores the finger (its offset still follows the code).
  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return touchEnabled_; }
  // True once the current touch has moved the content (a tap is then no tap).
  bool isTouchMoved() const { return touchMoved_; }
  // True while a finger holds the view.
  bool isDragging() const { return dragging_; }
  // True when the view could take over a touch now: touch on, visible, on the stage and held by
  // no finger.
  bool canTakeOverTouch() const;
  // Takes over a touch that `from` (the listener of a node inside the view, a menu) has claimed,
  // as if the finger had come down on the view at the touch's start: the content follows the
  // finger from there on, this move included. False, changing nothing, when it cannot.
  bool takeOverTouch(Touch* touch, TouchOneByOneListener* from);
  // True while an animated scroll, a deceleration or a bounce back runs.
  bool isScrolling() const;
  void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
  ScrollViewDelegate* delegate() const { return delegate_; }
  // Children outside the view are cut off when drawn (on by default).
  void setClippingToBounds(bool on) { clipping_ = on; }
  bool isClippingToBounds() const { return clipping_; }
  // The view's window in world space.
  Rect viewRectInWorld() const;

  // Into the container (the container itself: into the view).
  void addChild(Node* child, int z, int tag) override;
  using Node::addChild;
  // Removes a child of the container or of the view.
  void removeChild(Node* child, bool cleanup = true) override;
  void onEnter() override;
  void onExit() override;
  void visit(Renderer& renderer, const Transform& parent) override;

  // Finger travel in design points below which a touch is still a tap.
  static constexpr float kTouchSlop = 7.0f;
  // Seconds of the glide of setContentOffset(offset, true) and of a bounce back.
  static constexpr float kGlideSeconds = 0.15f;

 protected:
  // Called at every change of the offset, before the delegate (the table view lays out cells).
  virtual void onScroll() {}
  // Touch handlers of the view's listener; began returns whether the view claims the touch.
  virtual bool touchBegan(Touch* touch);
  virtual void touchMoved(Touch* touch);
  virtual void touchEnded(Touch* touch);
  virtual void touchCancelled(Touch* touch);
  // The offset within bounds.
  Vec2 clampedOffset(Vec2 offset) const;

 private:
  friend class ScrollOffsetTo;
  void applyOffset(Vec2 offset);
  void stopScrolling();
  void endDrag();
  void decelerate(float dt);
  void relocate();
  void registerListener();
  void unregisterListener();

  Node* container_;  // a child of the view
  Direction direction_;
  bool bounceable_;
  bool touchEnabled_;
  bool touchMoved_;
  bool dragging_;
  bool clipping_;
  bool decelerating_;
  int touchId_;      // id of the touch holding the view, -1 for none
  Vec2 touchPoint_;  // last touch point in the view's space
  Vec2 velocity_;    // design points per frame of 1/60 s after a release
  ScrollViewDelegate* delegate_;
  Ptr<Action> glide_;
  Ptr<TouchOneByOneListener> listener_;
};

}  // namespace eng
