// The farm's harvest reward, in the minimal form the farm tutorial needs: it opens on a harvest,
// shows its OK button at the end of a 2.5 s reveal and closes on it. (The reward's icon, text and
// reveal animation come with the farm.)
#pragma once

#include "UI/LayerPopup.h"

namespace eng {
class Object;
}

class MyMenuItemSprite;

class PlantGetPopup : public LayerPopup {
 public:
  // Seconds from the opening to the OK button.
  static constexpr float kRevealSeconds = 2.5f;

  // A new hidden popup (autoreleased); null on failure.
  static PlantGetPopup* create();
  PlantGetPopup();
  ~PlantGetPopup() override;
  // The OK button at (248, 253), hidden.
  bool init() override;

  void setItemNum(int kind) { itemNum = kind; }
  int getItemNum() const { return itemNum; }
  // Opens (the OK button after the reveal, the farm's menu disabled) or closes (enabled again).
  using LayerPopup::setShow;
  virtual void setShow(bool show);
  void onClose(eng::Object* sender);

  MyMenuItemSprite* getOkButton() const { return okButton; }

 private:
  int itemNum;
  MyMenuItemSprite* okButton;
};
