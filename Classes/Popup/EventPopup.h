// An event notice (no screen opens it): the big panel, a hidden text and an empty picture; its
// close button only clicks.
#pragma once

#include "Popup/SmallPopup.h"

namespace eng {
class Sprite;
class TextLabel;
}  // namespace eng

class EventPopup : public SmallPopup {
 public:
  static EventPopup* create();
  EventPopup();
  ~EventPopup() override;
  // The panel, the hidden text of string-table entry 202, the empty 467 x 638 picture, close.
  bool init() override;
  // SmallPopup's show, then on showing showEvent.
  void setShow(bool show) override;
  // The click; the notice stays.
  void onClose(eng::Object* sender) override;
  // The content layer shown and scaled from 0 to 1.1 in 0.25 s, then to 1 in 0.1 s.
  void showEvent();
  // The content layer after 0.1 s scaled to 0 in 0.15 s, its visibility flipped, then after 0.1 s
  // showEvent (nothing calls it).
  void closeEvent();

  eng::TextLabel* getTextLabel() const { return textLabel; }
  eng::Sprite* getPicture() const { return picture; }

 private:
  eng::Sprite* picture;
  eng::TextLabel* textLabel;
};
