// The stops of a returning player's road, one row each: what the player does, the scene that
// must then run and the node that must show on it. The popups and tutorials that the road crosses
// are found by what they show, so that their full screens take the place of the first forms here.
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "Battle/GameHudLayer.h"
#include "Battle/GameScene.h"
#include "Classes/Battle/greedy_player.h"
#include "Data/DeviceDate.h"
#include "Data/UserData.h"
#include "Network/ManagerPlant.h"
#include "Popup/GameEndPopup.h"
#include "Popup/GameReadyPopup.h"
#include "Popup/PlantGetPopup.h"
#include "Popup/PlantPopup.h"
#include "Popup/PlantSeedPopup.h"
#include "Puzzle/PuzzleLayer.h"
#include "Scene/LoadingScene.h"
#include "Scene/LoginScene.h"
#include "Scene/LogoScene.h"
#include "Scene/MapScene.h"
#include "Scene/MapScrollLayer.h"
#include "Scene/MapUiLayer.h"
#include "Scene/StageMenuItemSprite.h"
#include "Scene/StageTile.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/WarningPopup.h"
#include "eng/director.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/testkit/node_search.h"
#include "road.h"

namespace tw::road {

namespace {

eng::Node* guestButton(RoadDriver& d) {
  LoginScene* login = d.shown<LoginScene>();
  return login ? login->getGuestButton() : nullptr;
}

eng::Node* guestYes(RoadDriver& d) {
  LoginScene* login = d.shown<LoginScene>();
  WarningPopup* dialog = login ? login->getGuestPopup() : nullptr;
  return dialog && dialog->isShown() ? dialog->getYesButton() : nullptr;
}

}  // namespace

MapScrollLayer* map(RoadDriver& d) {
  MapScene* scene = d.shown<MapScene>();
  return scene ? scene->getScrollLayer() : nullptr;
}

// Stage n's button once it can be played and the avatar stands on stage `avatar` (1-based).
eng::Node* openStage(RoadDriver& d, int n, int avatar) {
  MapScrollLayer* layer = map(d);
  StageMenuItemSprite* button = layer ? layer->getStageButton(n) : nullptr;
  if (!button || !button->isActive()) return nullptr;
  const eng::Vec2 stand = MapScrollLayer::stagePoint(avatar - 1) + eng::Vec2(0, 100);
  return layer->getTile()->position() == stand ? button : nullptr;
}

namespace {

// The start button of the stage ready popup once it is open.
eng::Node* readyStart(RoadDriver& d) {
  MapUiLayer* ui = MapUiLayer::existingInstance();
  GameReadyPopup* ready = ui ? ui->getReadyPopup() : nullptr;
  if (!ready || !ready->isShown()) return nullptr;
  for (const char* frame : {"ui_button_battle_001.png", "ui_button_start_001.png"})
    if (eng::Sprite* image = eng::testkit::findSpriteByFrameName(ready, frame)) return image;
  return nullptr;
}

GameEndPopup* endPopup(RoadDriver& d) {
  GameScene* game = d.shown<GameScene>();
  GameHudLayer* hud = game ? game->getHudLayer() : nullptr;
  return hud ? hud->getGameEndPopup() : nullptr;
}

eng::Node* endClose(RoadDriver& d) {
  GameEndPopup* popup = endPopup(d);
  if (!popup || !popup->isShown() || !popup->getSucess()) return nullptr;
  return eng::testkit::findSpriteByFrameName(popup, "ui_button_close_001.png");
}

}  // namespace

// The log-in as a guest, from the log-in screen to the map.
void logInAsGuest(std::vector<RoadStop>& road, const std::string& when) {
  road.push_back({"log-in " + when, nullptr, sceneIs<LoginScene>(), guestButton, 8});
  road.push_back(
      {"guest dialog " + when, [](RoadDriver& d) { d.tap(guestButton(d)); }, sceneIs<LoginScene>(), guestYes, 3});
  road.push_back(
      {"loading " + when, [](RoadDriver& d) { d.tap(guestYes(d)); }, sceneIs<LoadingScene>(),
       [](RoadDriver& d) { return static_cast<eng::Node*>(eng::testkit::findLabelByText(d.root(), "now loading...")); },
       3});
}

namespace {

// ---- The farm -----------------------------------------------------------------------------------

PlantPopup* farm() {
  MapUiLayer* ui = MapUiLayer::existingInstance();
  PlantPopup* popup = ui ? ui->getPlantPopup() : nullptr;
  return popup && popup->isShown() ? popup : nullptr;
}

// A button of the farm that the player can tap now: shown, enabled, its menu on.
eng::Node* farmButton(MyMenuItemSprite* button) {
  PlantPopup* popup = farm();
  if (!popup || !button || !RoadDriver::showing(button) || !button->isEnabled()) return nullptr;
  return popup->getMenu()->isEnabled() ? button : nullptr;
}

// What a player leaves: coins, items, fence levels and pots, read from the player's values.
std::string playerValues() {
  UserData* u = UserData::getInstance();
  std::string text = "coins " + std::to_string(u->getcoin()) + " items";
  for (int item : {u->getitem1(), u->getitem2(), u->getitem3(), u->getitem4(), u->getitem5()})
    text += " " + std::to_string(item);
  text += " fences";
  for (int fence = 0; fence < 7; ++fence) text += " " + std::to_string(u->getWallLevel(fence));
  text += " pots";
  for (int pot : {u->getplant1(), u->getplant2(), u->getplant3()}) text += " " + std::to_string(pot);
  text += " seeds";
  for (int seed : {u->getplant1Seed(), u->getplant2Seed(), u->getplant3Seed()}) text += " " + std::to_string(seed);
  return text;
}

// The farm from the map (its tutorial was done before): a crop sown, grown for a level-1 pot's
// 24 hours while the game is in the background, harvested and its reward taken.
void walkTheFarm(std::vector<RoadStop>& road) {
  auto clock = std::make_shared<std::time_t>(0);
  road.push_back({"farm", [](RoadDriver& d) { d.tap(MapUiLayer::existingInstance()->getPlantButton()); },
                  sceneIs<MapScene>(),
                  [](RoadDriver&) { return farm() ? farmButton(farm()->getSowButton(0)) : nullptr; }, 3});
  road.push_back({"seed popup", [](RoadDriver& d) { d.tap(farm()->getSowButton(0)); }, sceneIs<MapScene>(),
                  [](RoadDriver&) -> eng::Node* {
                    PlantSeedPopup* seeds = farm() ? farm()->getSeedPopup() : nullptr;
                    return seeds && seeds->isShown() ? seeds->getBuyButton() : nullptr;
                  },
                  3});
  road.push_back({"crop sown", [](RoadDriver& d) { d.tap(farm()->getSeedPopup()->getBuyButton()); },
                  sceneIs<MapScene>(),
                  [](RoadDriver&) -> eng::Node* {
                    PlantPopup* popup = farm();
                    if (!popup || popup->getSeedPopup()->isVisible()) return nullptr;
                    return RoadDriver::showing(popup->getTimerPanel(0)) ? popup->getTimerPanel(0) : nullptr;
                  },
                  3});
  // A day away: the device clock moves on while the game is in the background.
  road.push_back({"crop ripe after a day",
                  [clock](RoadDriver& d) {
                    *clock = DeviceDate::now();
                    DeviceDate::setTimeSource([clock] { return *clock; });
                    DeviceDate::getInstance()->getLocalTime(true);
                    eng::Director::instance().stopAnimation();
                    *clock += 24 * 3600;
                    DeviceDate::getInstance()->getLocalTime(false);
                    eng::Director::instance().startAnimation();
                    d.step();
                  },
                  sceneIs<MapScene>(),
                  [](RoadDriver&) { return farm() ? farmButton(farm()->getHarvestButton(0)) : nullptr; }, 3});
  road.push_back({"harvest reward", [](RoadDriver& d) { d.tap(farm()->getHarvestButton(0)); }, sceneIs<MapScene>(),
                  [](RoadDriver&) -> eng::Node* {
                    PlantGetPopup* reward = farm() ? farm()->getRewardPopup() : nullptr;
                    return reward && reward->isShown() && RoadDriver::showing(reward->getOkButton())
                               ? reward->getOkButton()
                               : nullptr;
                  },
                  4});
  road.push_back({"reward taken", [](RoadDriver& d) { d.tap(farm()->getRewardPopup()->getOkButton()); },
                  sceneIs<MapScene>(),
                  [](RoadDriver&) -> eng::Node* {
                    PlantPopup* popup = farm();
                    if (!popup || popup->getRewardPopup()->isVisible() || UserData::getInstance()->getharvestReward())
                      return nullptr;
                    return farmButton(popup->getSowButton(0));
                  },
                  3});
  road.push_back({"map after the farm", [](RoadDriver& d) { d.tap(farm()->getCloseButton()); }, sceneIs<MapScene>(),
                  [](RoadDriver& d) -> eng::Node* {
                    MapUiLayer* ui = MapUiLayer::existingInstance();
                    return ui && !ui->getPlantPopup()->isVisible() ? openStage(d, 2, 2) : nullptr;
                  },
                  3});
}

}  // namespace

void storeReturningPlayer(eng::testkit::TestEnvironment& env) {
  UserData* user = UserData::getInstance();
  user->setisStory(true);
  user->setisTutorial(true);
  user->setisTutorialPlant(true);
  // The next launch reads them from the store, as a new run of the application does.
  env.restart();
}

void addLaunch(std::vector<RoadStop>& road) {
  road.push_back({"logo", [](RoadDriver& d) { d.launch(); }, sceneIs<LogoScene>(),
                  [](RoadDriver& d) {
                    return static_cast<eng::Node*>(eng::testkit::findSpriteByFrameName(d.root(), "Logo_001_b.png"));
                  },
                  2});
}

void addStageOne(std::vector<RoadStop>& road) {
  auto player = std::make_shared<std::unique_ptr<GreedyPlayer>>();
  road.push_back(
      {"stage 1 ready popup", [](RoadDriver& d) { d.tap(openStage(d, 1, 1)); }, sceneIs<MapScene>(), readyStart, 3});
  road.push_back({"battle of stage 1", [](RoadDriver& d) { d.tap(readyStart(d)); }, sceneIs<GameScene>(),
                  [](RoadDriver& d) -> eng::Node* {
                    GameScene* game = d.shown<GameScene>();
                    return game && game->isPlaying() ? game->getPuzzleLayer() : nullptr;
                  },
                  20});
  road.push_back({"stage 1 cleared", nullptr, sceneIs<GameScene>(), endClose, 600, [player](RoadDriver& d) {
                    if (!*player) *player = std::make_unique<GreedyPlayer>(d.environment());
                    if (GameScene* game = d.shown<GameScene>()) (*player)->act(game);
                  }});
  road.push_back({"map with stage 2 open", [](RoadDriver& d) { d.tap(endClose(d)); }, sceneIs<MapScene>(),
                  [](RoadDriver& d) { return openStage(d, 2, 2); }, 10});
}

void addRestart(std::vector<RoadStop>& road, std::function<void()> before) {
  road.push_back({"started again",
                  [before](RoadDriver& d) {
                    if (before) before();
                    d.back();
                    d.stepUntil([] { return eng::Director::instance().isEnding(); }, 5);
                    d.shutdown();
                    d.launch();
                  },
                  sceneIs<LogoScene>(),
                  [](RoadDriver& d) {
                    return static_cast<eng::Node*>(eng::testkit::findSpriteByFrameName(d.root(), "Logo_001_b.png"));
                  },
                  2});
}

std::vector<RoadStop> returningPlayerRoad() {
  std::vector<RoadStop> road;
  addLaunch(road);
  logInAsGuest(road, "as a guest");
  road.push_back({"map", nullptr, sceneIs<MapScene>(), [](RoadDriver& d) { return openStage(d, 1, 1); }, 10});
  addStageOne(road);
  walkTheFarm(road);
  // The shop, with a restart of its own after which its purchases are kept.
  addShopStops(road);
  auto leftAs = std::make_shared<std::string>();
  addRestart(road, [leftAs] { *leftAs = playerValues(); });
  // A guest is one only for the run: the log-in screen comes again.
  logInAsGuest(road, "again");
  road.push_back({"map with the progress kept", nullptr, sceneIs<MapScene>(),
                  [](RoadDriver& d) -> eng::Node* {
                    MapScrollLayer* layer = map(d);
                    StageMenuItemSprite* first = layer ? layer->getStageButton(1) : nullptr;
                    if (!first || first->getGrade() < 1) return nullptr;
                    return openStage(d, 2, 2);
                  },
                  10});
  // Every coin, item, fence level and pot as the player left them; the farm shows its pots so.
  road.push_back({"farm and shop as left",
                  [](RoadDriver& d) { d.tap(MapUiLayer::existingInstance()->getPlantButton()); }, sceneIs<MapScene>(),
                  [leftAs](RoadDriver&) -> eng::Node* {
                    PlantPopup* popup = farm();
                    if (!popup || playerValues() != *leftAs) return nullptr;
                    return farmButton(popup->getSowButton(0));
                  },
                  3});
  return road;
}

}  // namespace tw::road
