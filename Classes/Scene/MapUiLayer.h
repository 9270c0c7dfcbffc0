// The world map's interface layer, over the scrolling map: the top bar (level, experience,
// attack, coins, hearts and the time to the next heart or of free play), the map's seven buttons,
// the popups of the map and their answers, the settings panel with the restore and backup road,
// the checks made at every arrival (weekly infinity reward, kill rewards, backup prompt), the
// ticker and the key mission's message. A singleton while the map is up; it refreshes its coins,
// hearts and farm button every 0.2 s.
#pragma once

#include <ctime>

#include "Network/ManagerGameServerDelegate.h"
#include "UI/LayerPopupDelegate.h"
#include "eng/layer.h"

namespace eng {
class BitmapLabel;
class ClippingNode;
class Layer;
class Menu;
class MenuItemSprite;
class MenuItemToggle;
class Node;
class Object;
class ProgressBar;
class Sprite;
class TextLabel;
}  // namespace eng

class BaseScene;
class BookPopup;
class ChallengeReadyPopup;
class GameReadyPopup;
class HeartMenuItemSprite;
class HeartPopup;
class InfinityRewardPop;
class KeyPopup;
class MapScene;
class MonsterRewardPop;
class MyMenuItemSprite;
class PlantPopup;
class ShopPopup;
class WarningPopup;

class MapUiLayer : public eng::Layer, public LayerPopupDelegate, public ManagerGameServerDelegate {
 public:
  // Seconds between refreshes of the coins, hearts and farm button.
  static constexpr float kRefreshSeconds = 0.2f;
  // Z-orders of the layer's children.
  static constexpr int kZPanel = 10;
  static constexpr int kZPopup = 20;
  static constexpr int kZShop = 21;
  static constexpr int kZMission = 21;
  static constexpr int kZStartup = 23;
  static constexpr int kZBanner = 10000;
  // The ready popup is lifted this far above its own place.
  static constexpr float kReadyPopupLift = 43;
  // Settings panel: content size, closed and open lower-left corners, seconds of a slide.
  static constexpr float kPanelWidth = 330;
  static constexpr float kPanelHeight = 311;
  static constexpr float kPanelSlideSeconds = 0.3f;
  // Ticker: window size, the label's starting x inside it and its speed (points per second).
  static constexpr float kTickerWidth = 279;
  static constexpr float kTickerHeight = 37;
  static constexpr float kTickerStartX = 270;
  // String-table entries: ticker per mode, backup prompt, mission message.
  static constexpr int kTickerTimeModeString = 63;
  static constexpr int kTickerTurnModeString = 64;
  static constexpr int kBackupPromptString = 154;
  static constexpr int kMissionString = 170;
  static constexpr const char* kMusic = "Sound/game_bgm_all_001.mp3";

  // The instance, made and built on the first call; every call then refreshes the top bar
  // (setInfoData). A call while no map is up makes a layer that belongs to no scene.
  static MapUiLayer* sharedMapUiLayer();
  // The instance, or null (never made here).
  static MapUiLayer* existingInstance();
  // Removes the instance's children, takes it out of its scene, gives up its reference and clears
  // the accessor; nothing when there is none.
  static void Delete();
  // A new autoreleased layer; null on failure.
  static MapUiLayer* create();

  MapUiLayer();
  // Stops the refresh, withdraws from the game-server client, clears the accessor.
  ~MapUiLayer() override;
  // The scheduled refresh: coins, hearts, farm button (seconds).
  void update(float dt) override;
  // Builds the whole layer and runs the arrival checks; at once true when an instance exists.
  bool init() override;

  void setParentScene(BaseScene* scene);
  MapScene* getParentScene() const { return parentScene; }
  // Attack, level, experience, coins, the experience bar and the heart display.
  void setInfoData();
  // The heart count and time labels (free play, hearts below 5, exactly 5, above 5).
  void setHeartState();
  // The farm button shows a ripe pot (unless it is being pressed).
  void setPlantState();
  // The shop's labels, or its tab, while it is shown; else nothing.
  void updateData();
  void setShopKind(int tab);
  // The heart and infinity popups without the click.
  void showHeartPopup();
  void showInfinityPopup();
  // The ready popup of stage (1 to 160) and the key popup of gate (0 to 7), with the settings
  // panel closed first.
  void onGameReady(int stage);
  void onKey(int gate);
  // The farm popup leaves its tutorial mode (nothing when it was never made).
  void onPlantTutorialEnd();
  // Switches the game mode without the click.
  void onGameChangeMode();
  // The mode buttons show the current mode: its own button is disabled.
  void setGameModeImg();

  // Button handlers (sender null: no click, for the heart, mode and infinity buttons).
  void onHeart(eng::Object* sender);
  void onPlant(eng::Object* sender);
  void onShop(eng::Object* sender);
  void onGameMode(eng::Object* sender);
  void onSetup(eng::Object* sender);
  void onChellenge(eng::Object* sender);

  // Settings panel: its build, the toggles' pictures, sliding out and back, and its buttons.
  void createMenuPopup();
  void setBgmImg();
  void setSoundImg();
  void setPushImg();
  void setLoginImg();
  void onSetupClose();
  void onBgm(eng::Object* sender);
  void onSound(eng::Object* sender);
  void onPush(eng::Object* sender);
  void onBook(eng::Object* sender);
  void onTutorial(eng::Object* sender);
  void onStory(eng::Object* sender);
  void onRestore(eng::Object* sender);
  void onBackup(eng::Object* sender);

  // Arrival checks, in the order the build runs them: the weekly infinity reward (by the local
  // time now), the pending kill rewards, the one-time backup prompt.
  void checkInfinityReward(const std::tm& now);
  void checkKillReward();
  void checkBackup();
  // The reward of a best infinity score: 10000, 5000, 1000 coins or none (0).
  static int infinityRewardOf(int bestScore);

  // The restore download (request 42), its answer, and the popups' answers.
  void restoreStart();
  void reciveGameServer(ManagerGameServer* server, int id, bool ok) override;
  void onPopupNextAction(LayerPopup* popup, int action) override;

  // The ticker: the current mode's line from x 270 to past the left edge at 70 points a second,
  // then again.
  void actionTip();
  void actionTipEnd();
  // The key mission's message (a new one at every call).
  void showMissionComplete();

  // Do nothing: no screen reaches them.
  void showTermPopup() {}
  void showCreditPopup() {}
  void showEventPopup() {}
  void showCouponPopup() {}
  void updateMail() {}
  void reciveLoginState(eng::Object* sender) { (void)sender; }
  void onExitButton(eng::Object* sender) { (void)sender; }
  void deallocObjs() {}
  bool showStarterPopup() { return false; }
  // The click only (onCoupon also calls showCouponPopup); no button is wired to them.
  void onMail(eng::Object* sender);
  void onHelp(eng::Object* sender);
  void onQA(eng::Object* sender);
  void onKakao(eng::Object* sender);
  void onCoupon(eng::Object* sender);

  eng::Menu* getMainMenu() const { return mainMenu; }
  MyMenuItemSprite* getSetupButton() const { return setupButton; }
  HeartMenuItemSprite* getHeartButton() const { return heartButton; }
  MyMenuItemSprite* getPlantButton() const { return plantButton; }
  MyMenuItemSprite* getShopButton() const { return shopButton; }
  MyMenuItemSprite* getMode0Button() const { return mode0Button; }
  MyMenuItemSprite* getMode1Button() const { return mode1Button; }
  MyMenuItemSprite* getChallengeButton() const { return challengeButton; }
  eng::TextLabel* getAttackLabel() const { return attackLabel; }
  eng::BitmapLabel* getLevelLabel() const { return levelLabel; }
  eng::TextLabel* getExpLabel() const { return expLabel; }
  eng::TextLabel* getCoinLabel() const { return coinLabel; }
  eng::TextLabel* getHeartCountLabel() const { return heartCountLabel; }
  eng::TextLabel* getHeartTimeLabel() const { return heartTimeLabel; }
  eng::TextLabel* getTickerLabel() const { return tickerLabel; }
  eng::ProgressBar* getExpBar() const { return expBar; }
  eng::Layer* getSettingsPanel() const { return settingsPanel; }
  eng::Menu* getSettingsMenu() const { return settingsMenu; }
  eng::MenuItemToggle* getMusicToggle() const { return musicToggle; }
  eng::MenuItemToggle* getEffectsToggle() const { return effectsToggle; }
  eng::MenuItemToggle* getPushToggle() const { return pushToggle; }
  HeartPopup* getHeartPopup() const { return heartPopup; }
  PlantPopup* getPlantPopup() const { return plantPopup; }
  ShopPopup* getShopPopup() const { return shopPopup; }
  GameReadyPopup* getReadyPopup() const { return readyPopup; }
  KeyPopup* getKeyPopup() const { return keyPopup; }
  BookPopup* getBookPopup() const { return bookPopup; }
  ChallengeReadyPopup* getChallengePopup() const { return challengePopup; }
  MonsterRewardPop* getKillRewardPopup() const { return killRewardPopup; }
  InfinityRewardPop* getWeeklyRewardPopup() const { return weeklyRewardPopup; }
  WarningPopup* getBackupPrompt() const { return backupPrompt; }
  WarningPopup* getMissionPopup() const { return missionPopup; }

 private:
  // Building steps (Part of the initialisation).
  void createObjs();
  void setObjs();
  void addObjs();
  // The ticker window and its label.
  void createTicker();
  // The coin label: the coins with thousands commas.
  void setCoinLabel();
  // The shop, made hidden with its listener at z 21 when it is not made yet.
  void makeShop();
  // A toggle of two states (0 on, 1 off) calling handler.
  eng::MenuItemToggle* makeToggle(const char* onFrame, const char* pressedFrame, const char* offFrame,
                                  void (MapUiLayer::*handler)(eng::Object*));

  MapScene* parentScene;
  eng::Sprite* topBar;
  eng::Sprite* bottomBar[3];
  eng::Menu* mainMenu;
  MyMenuItemSprite* setupButton;
  HeartMenuItemSprite* heartButton;
  MyMenuItemSprite* mode0Button;
  MyMenuItemSprite* mode1Button;
  MyMenuItemSprite* plantButton;
  MyMenuItemSprite* shopButton;
  MyMenuItemSprite* challengeButton;
  eng::Sprite* expBarFrame;
  eng::ProgressBar* expBar;
  eng::TextLabel* attackLabel;
  eng::BitmapLabel* levelLabel;
  eng::TextLabel* expLabel;
  eng::TextLabel* coinLabel;
  eng::TextLabel* heartCountLabel;
  eng::TextLabel* heartTimeLabel;
  eng::TextLabel* tickerLabel;
  eng::ClippingNode* tickerWindow;
  eng::Sprite* banner;
  HeartPopup* heartPopup;
  PlantPopup* plantPopup;
  ShopPopup* shopPopup;
  GameReadyPopup* readyPopup;
  KeyPopup* keyPopup;
  BookPopup* bookPopup;
  ChallengeReadyPopup* challengePopup;
  MonsterRewardPop* killRewardPopup;
  InfinityRewardPop* weeklyRewardPopup;
  WarningPopup* backupPrompt;
  WarningPopup* missionPopup;
  eng::Layer* settingsPanel;
  eng::Menu* settingsMenu;
  eng::MenuItemToggle* musicToggle;
  eng::MenuItemToggle* effectsToggle;
  eng::MenuItemToggle* pushToggle;
};
