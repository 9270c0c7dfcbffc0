// The battle HUD, the top layer of the battle screen: the score and turn gauges, the combo and
// attack texts, the item tab (repair, rocket, wind, roulette) and the menu tab (music, sound, back
// to the map) on the screen's edges, the item effects, the item roulette, the two end popups and
// a message dialog. One HUD per battle, reached through sharedGameHudLayer().
#pragma once

#include <functional>
#include <string>

#include "UI/GameLayer.h"
#include "UI/LayerPopupDelegate.h"
#include "UI/SlidePopupDelegate.h"

namespace eng {
class Menu;
class MenuItemToggle;
class Object;
class ParticleBatchNode;
class ParticleSystem;
class Sprite;
class TextLabel;
}  // namespace eng

class AchieveBar;
class ChallengeEndPopup;
class GameEndPopup;
class GameScene;
class MinimapBar;
class MyMenuItemSprite;
class RoulettePopup;
class SlidePopup;
class WarningPopup;
class BattleLayer;

// What the battle HUD and its tutorial twin differ in.
struct GameHudLayerSettings {
  // x of the item tab while closed (its open x is 0).
  float itemTabClosedX = -390;
  // Width of the item count labels.
  float countLabelWidth = 23;
  // The menu tab holds the button back to the map.
  bool mainButton = true;
  // Items are free: the count labels show "1" whenever the item tab is reset.
  bool freeItems = false;
  // The HUD holds the infinity-end popup.
  bool infinityEndPopup = true;
};

class GameHudLayer : public GameLayer, private SlidePopupDelegate, private LayerPopupDelegate {
 public:
  // Battle items of the item tab.
  static constexpr int kItemRepair = 1;
  static constexpr int kItemRocket = 2;
  static constexpr int kItemWind = 3;
  static constexpr int kItemRoulette = 4;
  // Id of the use-item request to the game server.
  static constexpr int kRequestUseItem = 18;

  // The HUD, made on first use; the accessor holds its one reference.
  static GameHudLayer* sharedGameHudLayer();
  // Releases the accessor's reference and clears it; nothing when no HUD exists.
  static void Delete();
  GameHudLayer();
  explicit GameHudLayer(const GameHudLayerSettings& settings);
  ~GameHudLayer() override;
  // createObjs, setObjs, addObjs, then the message dialog (hidden, z 1).
  bool init() override;
  // Per-frame step, run by the battle scene (dt in seconds): the score gauge (stage mode) and the
  // turn gauge.
  void update(float dt) override;

  // ---- Build ----
  void createObjs();
  void setObjs();
  void addObjs();

  // ---- Texts and effects ----
  // The combo text for CURRENT_COMBO - 1 (1..10), with its sound.
  void showCombo();
  // The attack text over lanes firstLane..lastLane for a group of piece kind `kind`.
  void showAttackText(int firstLane, int lastLane, int kind);
  // The missile item's explosion at (x, y) with its sound.
  void onMissilAction(float x, float y);
  // The repair effect over the fence of lane 0..6, with its sound.
  void actionItemRepair(int lane);
  // The wind sweeping up the field, with its sound.
  void actionWind();

  // ---- Item tab ----
  void createItemPopup();
  // Ends every item mode and shows the four counts.
  void initItemPopup();
  virtual void onRepair(eng::Object* sender);
  virtual void onRocket(eng::Object* sender);
  virtual void onWind(eng::Object* sender);
  virtual void onRoulette(eng::Object* sender);
  void setItemRepair(bool on);
  void setItemRocket(bool on);
  void setItemSlot(bool on);
  virtual void setItemRoulette(bool on);
  void createItemRepairPopup();
  void closeItemRepairPopup();
  void createItemRocketPopup();
  void closeItemRocketPopup();
  // Lane buttons: the sender's tag is the lane.
  virtual void onRepairItem(eng::Object* laneButton);
  virtual void onRocketItem(eng::Object* laneButton);
  // Hands the rocket of lane 0..6 to the battle scene, closes the item tab and resumes.
  virtual void actionItemRocket(int lane);

  // ---- Item operations that no control reaches ----
  // A rocket aimed at one monster's cell (the missile item, or the anaesthetic through
  // onAnestheticItem), and a roulette item spent without the roulette. The rocket button's checks,
  // then the target mode on or off in place of the rocket mode.
  void onMissile(eng::Object* sender);
  void onAnesthetic(eng::Object* sender);
  // The target mode: rocketMode, the rocket button's selected state, one target button on each
  // monster on the field (its tag lane + 100 x row) in place of the rocket's lane buttons.
  void setItemAnesthetic(bool on);
  void createItemAnestheticPopup();
  void closeItemAnestheticPopup();
  // Target buttons: spend one item 2 and send the missile or the anaesthetic to the tagged cell.
  void onMissileItem(eng::Object* targetButton);
  void onAnestheticItem(eng::Object* targetButton);
  // The missile flies up to (x, y); at its end the cell (lane, row) is the missile item's target
  // and the battle scene shakes.
  void actionItemMissile(int lane, int row, int x, int y);
  void actionItemMissileEnd(int lane, int row);
  // The cell (lane, row) is the anaesthetic's target at once; its shot flies up lane x.
  void actionItemAnesthetic(int lane, int row, int x);
  // Spends one item 4 without opening the roulette.
  void onSlot(eng::Object* sender);

  // ---- Menu tab ----
  void createMenuPopup();
  // The music and sound switches show index 0 when their setting in memory is on, else 1.
  void setBgmImg();
  void setSoundImg();
  void onBgm(eng::Object* toggle);
  void onSound(eng::Object* toggle);
  // Leaves the battle for the world map through the loading scene.
  void onMain(eng::Object* sender);
  // Unreached by any control: records the stage as cleared; restarts; opens the menu tab.
  void onHelp(eng::Object* sender);
  void onRetry(eng::Object* sender);
  void onRestartGame();
  void onShowMenu();
  // Do nothing.
  void deallocObjs() {}
  void actionLabComboEnd() {}
  void actionItemAnestheticEnd() {}
  void actionItemRocketEnd() {}
  // The ends of the repair and wind effects (at the end of their animations); nothing here.
  virtual void actionItemRepairEnd() {}
  virtual void actionWindEnd() {}

  // ---- End of the battle ----
  // Pauses the battle and opens the stage-end popup with the stage, score and result (once).
  void onGameEnd(bool win);
  // Pauses the battle and opens the infinity-end popup with the score (once).
  void onInfinityEnd(bool win);

  // ---- Listener operations ----
  // A tap on a tab opened or closed it.
  void onShow(SlidePopup* panel, bool open) override;
  // A popup of the HUD was shown or hidden.
  void onShowPopup(LayerPopup* popup, bool shown) override;

  GameEndPopup* getGameEndPopup() const { return gameEndPopup; }
  ChallengeEndPopup* getChallengeEndPopup() const { return challengeEndPopup; }
  eng::Sprite* getComboText() const { return comboText; }
  AchieveBar* getScoreGauge() const { return scoreGauge; }
  MinimapBar* getTurnGauge() const { return turnGauge; }
  SlidePopup* getItemTab() const { return itemTab; }
  SlidePopup* getMenuTab() const { return menuTab; }
  RoulettePopup* getRoulettePopup() const { return roulettePopup; }
  WarningPopup* getMessageDialog() const { return messageDialog; }
  eng::ParticleSystem* getWindParticle() const { return windParticle; }
  // Item buttons and count labels of item 1..4.
  MyMenuItemSprite* getItemButton(int item) const;
  eng::TextLabel* getItemCount(int item) const;
  eng::Menu* getRepairOverlay() const { return repairOverlay; }
  eng::Menu* getRocketOverlay() const { return rocketOverlay; }
  eng::MenuItemToggle* getMusicToggle() const { return musicToggle; }
  eng::MenuItemToggle* getSoundToggle() const { return soundToggle; }
  MyMenuItemSprite* getMainButton() const { return mainButton; }
  bool isRepairMode() const { return repairMode; }
  bool isRocketMode() const { return rocketMode; }
  bool isRouletteOpen() const { return rouletteOpen; }

 protected:
  // The HUD's roulette, made with the HUD.
  virtual RoulettePopup* createRoulette();
  // The battlefield whose fences the repair item looks at.
  virtual BattleLayer* battlefield() const;
  // Whether the HUD is built for an infinity battle (no score gauge, the infinity rows).
  virtual bool buildsForInfinity() const;
  void playEffect(const char* file);
  void playButtonSound();
  // The battle scene that owns the HUD, or null.
  GameScene* scene() const;

 private:
  void actionLabCombo();
  void pauseBattle(bool pause);
  // True once the battle has ended: the items are no more used.
  bool battleEnded() const;
  // The string-table entry in the message dialog, with the close button alone.
  void showMessage(int entry);
  // Request 18 with the player's id and the item's server id.
  void reportItem(const char* itemId);
  void showCount(int item);
  // Whether the rocket button's checks let a rocket-like mode switch (message 60 when none held).
  bool rocketHeld();
  // Spends one item 2 aimed through a target button; the cell from its tag, false when none held.
  bool spendTargetShot(eng::Object* targetButton, int& lane, int& row, eng::Vec2& at);
  // A shot of the missile frames from the fence line of x up to y; then `then`.
  void flyShot(float x, float y, std::function<void()> then);

  GameHudLayerSettings settings;
  AchieveBar* scoreGauge;
  MinimapBar* turnGauge;
  eng::ParticleBatchNode* windBatch;
  eng::ParticleSystem* windParticle;
  eng::Sprite* comboText;
  SlidePopup* itemTab;
  SlidePopup* menuTab;
  GameEndPopup* gameEndPopup;
  ChallengeEndPopup* challengeEndPopup;
  WarningPopup* messageDialog;
  bool repairMode;
  bool rocketMode;
  bool rouletteOpen;
  bool rouletteMode;
  MyMenuItemSprite* repairButton;
  MyMenuItemSprite* rocketButton;
  MyMenuItemSprite* rouletteButton;
  MyMenuItemSprite* windButton;
  eng::Menu* itemMenu;
  eng::Menu* repairOverlay;
  eng::Menu* rocketOverlay;
  RoulettePopup* roulettePopup;
  eng::TextLabel* repairCount;
  eng::TextLabel* rocketCount;
  eng::TextLabel* windCount;
  eng::TextLabel* rouletteCount;
  eng::Menu* settingsMenu;
  eng::MenuItemToggle* musicToggle;
  eng::MenuItemToggle* soundToggle;
  MyMenuItemSprite* mainButton;
};
