// A stage button of the world map: its number, the stars earned, a crown on crown stages, a lock
// while it cannot be played, and a base image that shows the game mode.
#pragma once

#include "UI/MenuHandler.h"
#include "eng/menu_item_sprite.h"

namespace eng {
class BitmapLabel;
class Sprite;
}  // namespace eng

class StageMenuItemSprite : public eng::MenuItemSprite {
 public:
  // Bitmap font of the number.
  static constexpr const char* kNumberFont = "fonts/font_stage_001.fnt";
  // Base image of a game mode: 1 (a turn per move) "game_map_ui_stage_001.png", any other
  // "game_map_ui_stage_000.png".
  static const char* baseImageOf(int mode);

  // A new button with the current mode's base image, calling handler with itself when tapped.
  static StageMenuItemSprite* create(MenuHandler handler);
  template <class T, class U>
  static StageMenuItemSprite* create(T* target, void (U::*handler)(eng::Object*)) {
    return create(bindMenuHandler(target, handler));
  }

  StageMenuItemSprite();
  // Stops every action of the item.
  ~StageMenuItemSprite() override;
  bool init(MenuHandler handler);

  // Stage number and grade; the base image of the current game mode; the number label.
  void setStageInfo(int stage, int grade);
  // Stars: 1 the first, 2 the first two, 3 all three, any other value none.
  void setGrade(int grade);
  // Shows the crown on a crown stage.
  void setCrown(bool crown);
  // An inactive button takes no taps and shows its lock (the crown lock on a crown stage).
  void setActive(bool active);
  // The locks by the active and crown flags (the engine's images follow the enabled state).
  virtual void updateImagesVisibility();
  // Places the button so that its lower-left corner lands on corner.
  void setPositionCenter(eng::Vec2 corner);

  bool isActive() const { return active; }
  int getStage() const { return stage; }
  int getGrade() const { return grade; }
  bool isCrown() const { return crown; }
  eng::Sprite* getLockImage() const { return lockImage; }
  eng::Sprite* getCrownLockImage() const { return crownLockImage; }
  eng::Sprite* getCrownImage() const { return crownImage; }
  eng::Sprite* getStar(int i) const { return stars[i]; }
  eng::BitmapLabel* getNumberLabel() const { return numberLabel; }

 private:
  // Both images of the current game mode's base.
  void setBaseImages();

  bool active;
  int stage;
  int grade;
  bool crown;
  eng::Sprite* lockImage;
  eng::Sprite* crownLockImage;
  eng::BitmapLabel* numberLabel;
  eng::Sprite* crownImage;
  eng::Sprite* stars[3];
};
