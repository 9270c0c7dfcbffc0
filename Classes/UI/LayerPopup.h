// Base of every popup: a full-window layer dimmed black at alpha 128 that, while shown, swallows
// every touch reaching it, with a content layer holding the 640 x 960 panel, moved up by
// (visible height - 960) / 2. Opens and closes with a scale animation of the content layer.
#pragma once

#include "UI/LayerPopupDelegate.h"
#include "eng/layer.h"
#include "eng/ptr.h"

namespace eng {
class Action;
class Touch;
class TouchOneByOneListener;
}  // namespace eng

class LayerPopup : public eng::ColorLayer {
 public:
  LayerPopup();
  ~LayerPopup() override;
  void onEnter() override;
  void onExit() override;
  // Dim colour, not shown, no listener, the content layer made and shifted; false when the layer
  // fails. The popup is visible but takes no touch until setShow(true, ...).
  bool init() override;
  // Touch operations of the popup's listener: began takes every touch; the others do nothing.
  virtual bool onTouchBegan(eng::Touch* touch);
  virtual void onTouchMoved(eng::Touch* touch);
  virtual void onTouchEnded(eng::Touch* touch);
  // Does nothing here.
  virtual void Delete();
  // Shows (registers one swallowing listener, opens, visible) or hides (listener removed at once;
  // animated close over 0.25 s, else invisible at once); then tells the delegate onShowPopup.
  virtual void setShow(bool show, bool animate);

  // Sets the listener (not owned; null: none).
  void setDelegate(LayerPopupDelegate* delegate) { this->delegate = delegate; }
  // The listener, the stored priority, the shown flag and the content layer.
  LayerPopupDelegate* getDelegate() const { return delegate; }
  // Stores a touch priority that no listener reads (touches follow the scene graph).
  void setShowTouchPriority(int priority) { showTouchPriority = priority; }
  int getShowTouchPriority() const { return showTouchPriority; }
  bool isShown() const { return shown; }
  eng::Layer* getContentLayer() const { return contentLayer; }
  // True while the popup holds a registered touch listener.
  bool hasTouchListener() const;

  // Content at scale 0.5, then 1.1 in 0.25 s, then 1.0 in 0.1 s.
  void actionShow();
  // After 0.1 s, content to scale 0 in 0.15 s, then actionCloseEnd().
  void actionClose();
  // Makes the popup invisible.
  void actionCloseEnd();
  // Do nothing.
  void actionShowEnd() {}
  void setChildToCenter() {}

 protected:
  eng::Ptr<eng::TouchOneByOneListener> touchListener;
  LayerPopupDelegate* delegate;
  eng::Layer* contentLayer;  // child of the popup, owned by the tree
  bool shown;
  int showTouchPriority;
  float offsetY;  // design points the content layer is lifted by

 private:
  void removeTouchListener();
  eng::Ptr<eng::Action> closeAction_;  // the running close animation, if any
};
