// The battle tutorial's HUD: the battle HUD with free items whose buttons and tab the script
// unlocks one at a time, a menu tab that never opens, and item uses and effect ends that tell the
// script (the tutorial scene) what the player did.
#pragma once

#include "Battle/GameHudLayer.h"

class TutorialScene;

class TGameHudLayer : public GameHudLayer {
 public:
  // Item buttons as the script numbers them.
  static constexpr int kScriptNone = -1;
  static constexpr int kScriptRepair = 0;
  static constexpr int kScriptRocket = 1;
  static constexpr int kScriptWind = 2;
  static constexpr int kScriptRoulette = 3;

  // The tutorial HUD, made on first use; the accessor holds its one reference.
  static TGameHudLayer* sharedTGameHudLayer();
  // Releases the accessor's reference and clears it; nothing when no HUD exists.
  static void Delete();
  TGameHudLayer();
  ~TGameHudLayer() override;

  // ---- The script's gates ----
  // The item tab's tab button on or off; the menu tab's always off.
  void onItemTouchEnable(bool on);
  // Only item button `item` (kScript...) works; kScriptNone: none; any other value changes nothing.
  void onSubItemTouchEnable(int item);

  // ---- Items, free and told to the script ----
  void onRepair(eng::Object* sender) override;
  void onRocket(eng::Object* sender) override;
  void onWind(eng::Object* sender) override;
  void onRoulette(eng::Object* sender) override;
  void onRepairItem(eng::Object* laneButton) override;
  void onRocketItem(eng::Object* laneButton) override;
  void actionItemRocket(int lane) override;
  void setItemRoulette(bool open) override;
  void actionItemRepairEnd() override;
  void actionWindEnd() override;
  // Opening the item tab also tells the script (the wind and roulette steps hand over).
  void onShow(SlidePopup* panel, bool open) override;

 protected:
  RoulettePopup* createRoulette() override;
  BattleLayer* battlefield() const override;
  bool buildsForInfinity() const override { return false; }

 private:
  // The tutorial scene that owns the HUD, or null.
  TutorialScene* tutorial() const;
  // The script's step has been done: its end, the item tab closed, the scene resumed.
  void itemDone();
};
