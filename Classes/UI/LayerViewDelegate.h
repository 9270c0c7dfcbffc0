// Listener of a panel view: told by setShow.
#pragma once

class LayerView;

class LayerViewDelegate {
 public:
  virtual ~LayerViewDelegate() = default;
  // The view's setShow was called with shown.
  virtual void onShowView(LayerView* view, bool shown) {}
};
