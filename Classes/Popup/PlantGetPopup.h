// The harvest's reward: the ripe plant pulses before a turning light, clouds puff up over it, then
// the reward's icon, text and banner pop in with the OK button. It credits nothing itself: the farm
// hears that it closed.
#pragma once

#include <array>
#include <functional>

#include "UI/LayerPopup.h"

namespace eng {
class Menu;
class Object;
class Sprite;
class TextLabel;
}  // namespace eng

class MyMenuItemSprite;

class PlantGetPopup : public LayerPopup {
 public:
  // Seconds from the opening to the OK button.
  static constexpr float kRevealSeconds = 2.5f;

  // A new hidden popup (autoreleased); null on failure.
  static PlantGetPopup* create();
  PlantGetPopup();
  ~PlantGetPopup() override;
  // The panel, light, plant, clouds, banner, reward icon and text, and the OK button at (248, 253).
  bool init() override;
  void update(float dt) override {}

  // Stores reward kind 1-10 and shows its icon and text; another kind keeps the last ones.
  void setItemNum(int kind);
  int getItemNum() const { return itemNum; }
  // Opens and plays the reveal from its start (the farm's menu disabled), or closes (enabled).
  using LayerPopup::setShow;
  virtual void setShow(bool show);
  void onClose(eng::Object* sender);
  // The steps of the reveal, each started by the one before.
  void actionStart();
  void actionStartEnd();
  void actionCloud();
  void actionCloudEnd();
  void actionItem();
  void actionItemEnd() {}

  MyMenuItemSprite* getOkButton() const { return okButton; }
  eng::Sprite* getLight() const { return light; }
  eng::Sprite* getPlant() const { return plant; }
  eng::Sprite* getCloud(int n) const { return n >= 0 && n < 3 ? clouds[static_cast<std::size_t>(n)] : nullptr; }
  eng::Sprite* getBanner() const { return banner; }
  eng::Sprite* getRewardIcon() const { return rewardIcon; }
  eng::TextLabel* getRewardText() const { return rewardText; }

 private:
  void enableParent(bool enabled);
  // Runs next on the popup after delay seconds, as a step of the reveal.
  void reveal(float delay, std::function<void()> next);

  int itemNum;
  MyMenuItemSprite* okButton;
  eng::Menu* menu;
  eng::Sprite* panel;
  eng::Sprite* light;
  eng::Sprite* plant;
  std::array<eng::Sprite*, 3> clouds;
  eng::Sprite* banner;
  eng::Sprite* rewardIcon;
  eng::TextLabel* rewardText;
};
