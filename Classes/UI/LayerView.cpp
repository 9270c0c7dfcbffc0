/*
 * Keeps a panel's shown flag and reports each setShow to the delegate, even when the value has not
 * changed; init clears the delegate, so it must be set afterwards.
 */
#include "UI/LayerView.h"

#include "UI/LayerViewDelegate.h"

LayerView::LayerView() : delegate(nullptr), shown(false), showTouchPriority(0) {}

LayerView::~LayerView() = default;

bool LayerView::init() {
  if (!eng::ColorLayer::init()) return false;
  shown = false;
  delegate = nullptr;
  return true;
}

void LayerView::setShow(bool show) {
  shown = show;
  if (delegate) delegate->onShowView(this, shown);
}
