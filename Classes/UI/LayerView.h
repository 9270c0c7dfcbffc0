// Base of the small panels other screens embed: a plain transparent layer that its owner places,
// shows and hides; no touch listener, no dim layer, no animation of its own.
#pragma once

#include <vector>

#include "eng/layer.h"

namespace eng {
class Touch;
}  // namespace eng

class LayerViewDelegate;

class LayerView : public eng::ColorLayer {
 public:
  LayerView();
  ~LayerView() override;
  // Transparent, window-sized; not shown, no delegate. False when the layer fails.
  bool init() override;
  // Do nothing; no listener calls them.
  virtual void touchesBegan(const std::vector<eng::Touch*>&) {}
  virtual void touchesMoved(const std::vector<eng::Touch*>&) {}
  virtual void touchesEnded(const std::vector<eng::Touch*>&) {}
  // Stores shown and tells the delegate; the view's visibility is not changed.
  virtual void setShow(bool show);

  // Stores a priority that nothing reads.
  void setShowTouchPriority(int priority) { showTouchPriority = priority; }
  int getShowTouchPriority() const { return showTouchPriority; }
  // Sets the listener (not owned; null: none).
  void setDelegate(LayerViewDelegate* delegate) { this->delegate = delegate; }
  bool isShown() const { return shown; }

 protected:
  LayerViewDelegate* delegate;
  bool shown;
  int showTouchPriority;
};
