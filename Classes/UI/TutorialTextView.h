// The tutorials' caption box: a background and one text of a few lines from the string table.
// Visible width x 383, placed by its lower-left corner.
#pragma once

#include "UI/LayerView.h"

namespace eng {
class Sprite;
class TextLabel;
}  // namespace eng

class TutorialTextView : public LayerView {
 public:
  // A new view with an empty caption; null on failure.
  static TutorialTextView* create();

  TutorialTextView();
  ~TutorialTextView() override;
  // Background "tutorial_text_001.png" at (38, 0); caption label (font.ttf 25, box 530 x 170,
  // left and vertically centred, white, anchor (0, 0.5)) at (57, 130).
  bool init() override;
  void setShow(bool show) override;

  // Caption = string-table entry n ("STR_ENG"); the empty text for n < 0 or a missing entry.
  void setTextNum(int n);
  // The caption label (owned by the view).
  eng::TextLabel* getCaptionLabel() const { return captionLabel; }

 private:
  eng::Sprite* background;
  eng::TextLabel* captionLabel;
};
