// An empty panel view: the starting point of a new view. Nothing makes one.
#pragma once

#include "UI/LayerView.h"

class TempleteView : public LayerView {
 public:
  TempleteView();
  ~TempleteView() override;
  // Not shown, show touch priority -149; false when the layer fails.
  bool init() override;
  void setShow(bool show) override;
};
