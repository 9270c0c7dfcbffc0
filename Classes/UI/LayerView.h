// Base of the small panels other screens embed: a plain transparent layer that its owner places,
// shows and hides; no touch listener, no dim layer, no animation of its own.
#pragma once

#include "eng/layer.h"

class LayerViewDelegate;

class LayerView : public eng::ColorLayer {
 public:
  LayerView();
  ~LayerView() override;
  // Transparent, window-sized; not shown, no delegate. False when the layer fails.
  bool init() override;
  // Do nothing; no listener calls them.
  virtual void touchesBegan() {}
  virtual void touchesMoved() {}
  virtual void touchesEnded() {}
  // Stores shown and tells the delegate; the view's visibility is not changed.
  virtual void setShow(bool show);

  // Stores a priority that nothing reads.
  void setShowTouchPriority(int priority) { showTouchPriority = priority; }
  int getShowTouchPriority() const { return showTouchPriority; }
  void setDelegate(LayerViewDelegate* delegate) { this->delegate = delegate; }
  bool isShown() const { return shown; }

 protected:
  LayerViewDelegate* delegate;
  bool shown;
  int showTouchPriority;
};
