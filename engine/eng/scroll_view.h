// A window of viewSize onto a larger container node that touches drag along its direction, with
// deceleration, an optional bounce past the ends and animated offsets. The view clips its content
// to its own rectangle. Its delegate hears of every change of the content offset.
#pragma once

#include "eng/event_dispatcher.h"
#include "eng/layer.h"
#include "eng/ptr.h"

namespace eng {

class ScrollView;

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  // The content offset changed (at once, or in one frame of an animation or a deceleration).
  virtual void scrollViewDidScroll(ScrollView* view) = 0;
  // The zoom scale changed.
  virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

class ScrollView : public Layer {
 public:
  enum class Direction { None, Horizontal, Vertical, Both };

  // View of viewSize (design points) over container (an empty layer when null). Direction Both,
  // bounceable, content offset (0, 0).
  static ScrollView* create(Size viewSize, Node* container = nullptr);
  ScrollView();
  ~ScrollView() override;
  bool init() override;
  bool initWithViewSize(Size viewSize, Node* container = nullptr);

  // The window's size; it is also this node's own size (the content has its own, see below).
  void setViewSize(Size size);
  Size viewSize() const { return viewSize_; }
  Node* container() const { return container_.get(); }
  // Replaces the container (the old one leaves); the offset goes back to (0, 0).
  void setContainer(Node* container);
  // The content's size: sets the container's size (this node keeps the view size).
  void setContentSize(Size size) override;
  Size containerSize() const;
  void setDirection(Direction d) { direction_ = d; }
  Direction direction() const { return direction_; }
  // Whether dragging may go past the ends (the content then springs back).
  void setBounceable(bool on) { bounceable_ = on; }
  bool isBounceable() const { return bounceable_; }
  void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
  ScrollViewDelegate* delegate() const { return delegate_; }
  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return touchEnabled_; }

  // Position of the container's lower-left corner in the view (points; 0 or negative when the
  // content is larger). Not animated: set at once, past the ends when bounceable; animated:
  // moved there over 0.15 s.
  void setContentOffset(Vec2 offset, bool animated = false);
  // Moved to offset over seconds, the delegate told at every frame.
  void setContentOffsetInDuration(Vec2 offset, float seconds);
  Vec2 contentOffset() const;
  // The smallest and largest offsets that keep the view covered.
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const;
  // Zoom of the container (1 by default); the delegate is told.
  void setZoomScale(float scale);
  float zoomScale() const;
  // True when the touch in progress has moved the content.
  bool isTouchMoved() const { return touchMoved_; }
  // True while an animation or a deceleration runs.
  bool isScrolling() const { return animating_ || decelerating_; }
  // True when a world point lies inside the view's rectangle.
  bool isInView(Vec2 worldPoint) const;

  // Children go into the container.
  void addChild(Node* child, int z, int tag) override;
  using Layer::addChild;

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void visit(Renderer& renderer, const Transform& parent) override;

 protected:
  virtual bool onTouchBegan(Touch* touch);
  virtual void onTouchMoved(Touch* touch);
  virtual void onTouchEnded(Touch* touch);
  virtual void onTouchCancelled(Touch* touch);
  // The container moved (tables place their cells here); tells the delegate.
  virtual void didScroll();
  // Sets the container's position, calling didScroll when it changed.
  void moveContainer(Vec2 offset);
  Vec2 clamp(Vec2 offset) const;
  Vec2 alongDirection(Vec2 delta) const;

 private:
  void relocate();

  Ptr<Node> container_;
  Ptr<TouchOneByOneListener> listener_;
  ScrollViewDelegate* delegate_;
  Size viewSize_;
  Direction direction_;
  bool bounceable_;
  bool touchEnabled_;
  bool dragging_;
  bool touchMoved_;
  Vec2 lastPoint_;
  Vec2 velocity_;  // points per frame while decelerating
  bool decelerating_;
  bool animating_;
  Vec2 animFrom_, animTo_;
  float animTime_, animDuration_;
};

}  // namespace eng
