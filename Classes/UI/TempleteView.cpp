/*
 * Adds only a hidden start and a touch priority to LayerView; setShow just forwards.
 */
#include "UI/TempleteView.h"

TempleteView::TempleteView() = default;

TempleteView::~TempleteView() = default;

bool TempleteView::init() {
  if (!LayerView::init()) return false;
  shown = false;
  setShowTouchPriority(-149);
  return true;
}

void TempleteView::setShow(bool show) { LayerView::setShow(show); }
