// The HUD's menu tab (music and sound switches, the way back to the map), the reports of its
// popups, and the operations that no control of the HUD reaches.
#include <cstdio>
#include <vector>

#include "Battle/GameHudLayer.h"
#include "Battle/GameScene.h"
#include "Battle/RoulettePopup.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Popup/GameEndPopup.h"
#include "Scene/LoadingScene.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SlidePopup.h"
#include "UI/UiSound.h"
#include "eng/audio.h"
#include "eng/director.h"
#include "eng/menu.h"
#include "eng/menu_item_toggle.h"
#include "eng/scene.h"
#include "eng/sprite.h"

namespace {
eng::Sprite* frame(const char* name) { return eng::Sprite::createWithSpriteFrameName(name); }

// One face of a switch: no call-back, no breathing.
MyMenuItemSprite* face(const char* normal, const char* pressed) {
  MyMenuItemSprite* item = MyMenuItemSprite::create(frame(normal), frame(pressed), nullptr);
  item->setAni(false);
  return item;
}

int selectedIndex(eng::Object* toggle) {
  auto* item = dynamic_cast<eng::MenuItemToggle*>(toggle);
  // A sender that is no toggle counts as index 0, which onBgm and onSound store as switched on.
  return item ? static_cast<int>(item->selectedIndex()) : 0;
}
}  // namespace

// The order of the faces carries meaning: the first is on and the second is off, as setBgmImg,
// setSoundImg and both handlers assume. Swapping them would invert the switches. menuTab must
// exist before this runs.
void GameHudLayer::createMenuPopup() {
  musicToggle = eng::MenuItemToggle::create({face("UI_battle_manu_001.png", "UI_battle_manu_002.png"),
                                             face("UI_battle_manu_003.png", "UI_battle_manu_002.png")},
                                            [this](eng::Object* sender) { onBgm(sender); });
  musicToggle->setAnchorPoint(eng::Vec2(0, 0));
  musicToggle->setPosition(58, 248);
  soundToggle = eng::MenuItemToggle::create({face("UI_battle_manu_004.png", "UI_battle_manu_005.png"),
                                             face("UI_battle_manu_006.png", "UI_battle_manu_005.png")},
                                            [this](eng::Object* sender) { onSound(sender); });
  soundToggle->setAnchorPoint(eng::Vec2(0, 0));
  soundToggle->setPosition(58, 144);
  std::vector<eng::MenuItem*> items{musicToggle, soundToggle};
  // Without this setting the menu holds just the two switches, and mainButton is not assigned
  // here.
  if (settings.mainButton) {
    mainButton = MyMenuItemSprite::create(frame("UI_battle_manu_007.png"), frame("UI_battle_manu_008.png"), this,
                                          &GameHudLayer::onMain);
    mainButton->setPositionCenter(eng::Vec2(58, 40));
    items.push_back(mainButton);
  }
  settingsMenu = eng::Menu::create(items);
  settingsMenu->setPosition(0, 0);
  menuTab->addChild(settingsMenu, 0);
}

void GameHudLayer::setBgmImg() {
  musicToggle->setSelectedIndex(UserData::getInstance()->getisSettingBackgroundSound() ? 0 : 1);
}

void GameHudLayer::setSoundImg() {
  soundToggle->setSelectedIndex(UserData::getInstance()->getisSettingSoundEffect() ? 0 : 1);
}

void GameHudLayer::onBgm(eng::Object* toggle) {
  UiSound::playButton();
  UserData* user = UserData::getInstance();
  // The index of the toggle is taken as the new state: 0 stores on, 1 stores off.
  user->setisSettingBackgroundSound(selectedIndex(toggle) == 0);
  eng::Audio& audio = eng::Audio::instance();
  // Two values are in play: getisBackgroundSound decides whether the music must stop, while the
  // player's switch just stored decides whether it may start.
  if (!user->getisBackgroundSound()) {
    audio.stopMusic();
    return;
  }
  // Music that is already playing is left alone, so the track does not jump back to its start.
  if (user->getisSettingBackgroundSound() && !audio.isMusicPlaying()) {
    GameScene* battle = scene();
    char music[64];
    // Gives "Sound/game_bgm_stage_001.mp3", 28 characters, well within the buffer. It is the
    // choice for a stage battle and also when there is no scene.
    std::snprintf(music, sizeof music, "Sound/game_bgm_stage_%03d.mp3", 1);
    audio.playMusic(battle && battle->getInfiniteMode() ? "Sound/game_bgm_rank.mp3" : music, true);
  }
}

void GameHudLayer::onSound(eng::Object* toggle) {
  UiSound::playButton();
  UserData* user = UserData::getInstance();
  user->setisSettingSoundEffect(selectedIndex(toggle) == 0);
  // Cuts off effects that are still sounding, the click of this very press included. Switching on
  // needs no step, as later effects simply play.
  if (!user->getisSoundEffect()) eng::Audio::instance().stopAllEffects();
}

void GameHudLayer::onMain(eng::Object*) {
  menuTab->setShow(false);
  eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetMap, 4, 0));
}

// ---- Popup reports -----------------------------------------------------------------------------

void GameHudLayer::onShowPopup(LayerPopup* popup, bool shown) {
  // When the roulette closes over an open item tab, the tab closes with it and the battle resumes.
  // If the tab is already shut, only the flag changes.
  if (popup == roulettePopup) {
    rouletteOpen = shown;
    if (parentScene && itemTab->getShow() && !shown) {
      itemTab->setShow(false);
      pauseBattle(false);
    }
  } else if (popup == gameEndPopup) {
    // The end popup matters only when it goes away: the battle resumes with both tabs closed and
    // no item mode left on. Reports from challengeEndPopup match neither branch and are ignored.
    if (shown) return;
    pauseBattle(false);
    menuTab->setShow(false);
    itemTab->setShow(false);
    setItemRepair(false);
    setItemRocket(false);
    setItemSlot(false);
  }
}

// ---- Operations no control reaches -------------------------------------------------------------

void GameHudLayer::onHelp(eng::Object*) {
  menuTab->setShow(false);
  // Stage numbers start at 1 and the user's records at 0, so stage 5 is written to index 4. The
  // calls below record that stage as cleared with score 10000 and grade 3, and add 10 experience
  // and 10 coins.
  const int i = DataGameSetup::sharedDataGameSetup()->getSTAGE_NUMBER() - 1;
  UserData* user = UserData::getInstance();
  user->setLastStage(i);
  user->setStageClear(i, true);
  user->setStageScore(i, 10000);
  user->setStageGrade(i, 3);
  user->setCurrentExp(user->getCurrentExp() + 10);
  user->setcoin(user->getcoin() + 10);
}

void GameHudLayer::onRetry(eng::Object*) {
  menuTab->setShow(false);
  onRestartGame();
}

void GameHudLayer::onRestartGame() {
  if (GameScene* battle = scene()) battle->restartGame();
}

void GameHudLayer::onShowMenu() {
  menuTab->setShow(true);
  // Calling onShow directly makes the pause, the refresh of the switches and the item reset part
  // of this call.
  onShow(menuTab, true);
}
