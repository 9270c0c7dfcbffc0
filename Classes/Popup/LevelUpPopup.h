// The level-up announcement over the stage end popup: the new level and the attack its last step
// added. Its one button closes it and lets the heart clock apply the new level.
#pragma once

#include "UI/LayerPopup.h"

namespace eng {
class BitmapLabel;
class Menu;
class Sprite;
}  // namespace eng
class MyMenuItemSprite;

class LevelUpPopup : public LayerPopup {
 public:
  // A new popup (autoreleased); null when it cannot be made.
  static LevelUpPopup* create();
  LevelUpPopup();
  ~LevelUpPopup() override;
  // The panel with its turning image, the two labels and the OK button; not shown.
  bool init() override;

  // The level label shows level; the attack label the attack of level minus that of level - 1,
  // from the attack table (a row past its end reads the last row, a row before its start the
  // first).
  void setLevel(int level);
  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true); showing also pops the image in and plays the level-up sound.
  virtual void setShow(bool show);
  // The OK button: the heart clock applies the new level, the click, the popup closes.
  void onClose(eng::Object* sender);
  void setShowTouchPriority(int priority) { LayerPopup::setShowTouchPriority(priority); }

  eng::BitmapLabel* getLevelLabel() const { return levelLabel; }
  eng::BitmapLabel* getAttackLabel() const { return attackLabel; }
  eng::Sprite* getPoppingImage() const { return poppingImage; }

 private:
  MyMenuItemSprite* okButton;
  eng::Menu* menu;
  eng::Sprite* poppingImage;
  eng::BitmapLabel* levelLabel;
  eng::BitmapLabel* attackLabel;
};
