// The road through the popups around a stage: the ready popup's start behind the heart animation,
// a clear and its rewards, the next stage's ready popup, a loss, the retry panel, no heart left and
// the heart popup, a purchase answered by the stand-in host, and an infinity run from its ready
// popup to its end popup. Each stop checks what the player sees there.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Battle/GameHudLayer.h"
#include "Battle/GameScene.h"
#include "Classes/Battle/greedy_player.h"
#include "Data/UserData.h"
#include "Popup/ChallengeEndPopup.h"
#include "Popup/ChallengeReadyPopup.h"
#include "Popup/GameEndPopup.h"
#include "Popup/GameReadyPopup.h"
#include "Popup/HeartPopup.h"
#include "Popup/StageStartPanel.h"
#include "Scene/MapScene.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/WarningPopup.h"
#include "eng/bitmap_label.h"
#include "eng/sprite.h"
#include "eng/testkit/node_search.h"
#include "eng/text_label.h"
#include "road.h"
#include "support/engine_test.h"

namespace tw::road {
namespace {

// The first sprite of frame under root that a player sees.
eng::Node* seen(eng::Node* root, const std::string& frame) {
  if (!root) return nullptr;
  for (eng::Sprite* s : eng::testkit::findBySpriteFrameName(root, frame))
    if (RoadDriver::showing(s)) return s;
  return nullptr;
}

std::string text(const eng::Node* label) { return label ? eng::testkit::labelText(label) : std::string(); }

// n in decimal with a ',' between groups of three digits.
std::string grouped(long n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

MapUiLayer* ui(RoadDriver& d) { return d.shown<MapScene>() ? MapUiLayer::existingInstance() : nullptr; }

// The ready popup of stage n, open, with its start button.
eng::Node* readyStart(RoadDriver& d, int n) {
  MapUiLayer* layer = ui(d);
  GameReadyPopup* ready = layer ? layer->getReadyPopup() : nullptr;
  if (!ready || !ready->isShown() || ready->getStageNumber() != n) return nullptr;
  if (text(ready->getStagePanel()->getStageLabel()) != std::to_string(n)) return nullptr;
  return seen(ready, "ui_button_battle_001.png");
}

eng::Node* heartEffect(RoadDriver& d) {
  MapUiLayer* layer = ui(d);
  GameReadyPopup* ready = layer ? layer->getReadyPopup() : nullptr;
  return ready ? seen(ready, "heart_effect_000.png") : nullptr;
}

GameScene* battle(RoadDriver& d, bool infinite) {
  GameScene* game = d.shown<GameScene>();
  return game && game->isPlaying() && game->getInfiniteMode() == infinite ? game : nullptr;
}

GameEndPopup* endPopup(RoadDriver& d) {
  GameScene* game = d.shown<GameScene>();
  GameHudLayer* hud = game ? game->getHudLayer() : nullptr;
  GameEndPopup* popup = hud ? hud->getGameEndPopup() : nullptr;
  return popup && popup->isShown() ? popup : nullptr;
}

// The clear view of stage 1, its coins and experience those of the score, with its next button.
eng::Node* clearNext(RoadDriver& d) {
  GameEndPopup* popup = endPopup(d);
  if (!popup || !popup->getSucess() || !RoadDriver::showing(popup->getSucessView())) return nullptr;
  const long score = popup->getGameScore();
  const int coins = static_cast<int>(std::pow(static_cast<double>(score), static_cast<double>(0.4f)));
  const int experience = static_cast<int>(std::sqrt(static_cast<double>(score)));
  if (text(popup->getScoreLabel()) != grouped(score) || text(popup->getCoinLabel()) != grouped(coins) ||
      text(popup->getExpLabel()) != grouped(experience))
    return nullptr;
  return seen(popup->getSucessView(), "ui_button_battle_003.png");
}

eng::Node* failRetry(RoadDriver& d) {
  GameEndPopup* popup = endPopup(d);
  if (!popup || popup->getSucess()) return nullptr;
  return seen(popup->getFailView(), "ui_button_battle_005.png");
}

eng::Node* panelStart(RoadDriver& d) {
  GameEndPopup* popup = endPopup(d);
  return popup ? seen(popup->getStagePanel(), "ui_button_battle_001.png") : nullptr;
}

HeartPopup* heartPopup(RoadDriver& d) {
  MapUiLayer* layer = ui(d);
  HeartPopup* popup = layer ? layer->getHeartPopup() : nullptr;
  return popup && popup->isShown() ? popup : nullptr;
}

eng::Node* heartPack(RoadDriver& d) {
  HeartPopup* popup = heartPopup(d);
  return popup ? popup->getPackButton(0) : nullptr;
}

eng::Node* buyYes(RoadDriver& d) {
  HeartPopup* popup = heartPopup(d);
  WarningPopup* dialog = popup ? popup->getMessageDialog() : nullptr;
  return dialog && dialog->isShown() ? dialog->getYesButton() : nullptr;
}

// The top bar once the hearts show `count` and the time label `time`.
eng::Node* heartsShown(RoadDriver& d, const std::string& count, const std::string& time) {
  MapUiLayer* layer = ui(d);
  if (!layer || text(layer->getHeartCountLabel()) != count || text(layer->getHeartTimeLabel()) != time) return nullptr;
  return layer->getHeartCountLabel();
}

eng::Node* challengeStart(RoadDriver& d) {
  MapUiLayer* layer = ui(d);
  ChallengeReadyPopup* popup = layer ? layer->getChallengePopup() : nullptr;
  return popup && popup->isShown() ? seen(popup, "ui_button_battle_001.png") : nullptr;
}

eng::Node* challengeClose(RoadDriver& d) {
  GameScene* game = d.shown<GameScene>();
  GameHudLayer* hud = game ? game->getHudLayer() : nullptr;
  ChallengeEndPopup* popup = hud ? hud->getChallengeEndPopup() : nullptr;
  if (!popup || !popup->isShown() || text(popup->getScoreLabel()) != grouped(popup->getGameScore())) return nullptr;
  return popup->getCloseButton();
}

int hearts() { return UserData::getInstance()->getheart(); }

// A player on the board: the greedy one, or one who only swaps and never fires (and so loses).
std::function<void(RoadDriver&)> playing(std::shared_ptr<std::unique_ptr<GreedyPlayer>> player, bool fires) {
  return [player, fires](RoadDriver& d) {
    if (!*player) *player = std::make_unique<GreedyPlayer>(d.environment());
    (*player)->fires = fires;
    if (GameScene* game = d.shown<GameScene>()) (*player)->act(game);
  };
}

std::vector<RoadStop> popupRoad() {
  auto player = std::make_shared<std::unique_ptr<GreedyPlayer>>();
  std::vector<RoadStop> road;
  addLaunch(road);
  logInAsGuest(road, "as a guest");
  road.push_back({"map", nullptr, sceneIs<MapScene>(), [](RoadDriver& d) { return openStage(d, 1, 1); }, 10});
  road.push_back({"stage 1 ready popup", [](RoadDriver& d) { d.tap(openStage(d, 1, 1)); }, sceneIs<MapScene>(),
                  [](RoadDriver& d) { return readyStart(d, 1); }, 3});
  road.push_back(
      {"heart animation", [](RoadDriver& d) { d.tap(readyStart(d, 1)); }, sceneIs<MapScene>(), heartEffect, 1});
  // A second tap on start while the hearts beat is ignored: one heart only is spent.
  road.push_back({"battle of stage 1", [](RoadDriver& d) { d.tap(readyStart(d, 1)); }, sceneIs<GameScene>(),
                  [](RoadDriver& d) -> eng::Node* {
                    GameScene* game = battle(d, false);
                    return game && hearts() == 0 ? game->getPuzzleLayer() : nullptr;
                  },
                  20});
  road.push_back({"stage 1 cleared", nullptr, sceneIs<GameScene>(),
                  [](RoadDriver& d) { return hearts() == 1 ? clearNext(d) : nullptr; }, 600, playing(player, true)});
  // Stage 2 is not cleared yet: the map opens its ready popup after the avatar's walk.
  road.push_back({"stage 2 ready popup", [](RoadDriver& d) { d.tap(clearNext(d)); }, sceneIs<MapScene>(),
                  [](RoadDriver& d) { return readyStart(d, 2); }, 15});
  road.push_back({"battle of stage 2", [](RoadDriver& d) { d.tap(readyStart(d, 2)); }, sceneIs<GameScene>(),
                  [](RoadDriver& d) -> eng::Node* {
                    GameScene* game = battle(d, false);
                    return game && hearts() == 0 ? game->getPuzzleLayer() : nullptr;
                  },
                  20});
  road.push_back({"stage 2 lost", nullptr, sceneIs<GameScene>(), failRetry, 900, playing(player, false)});
  road.push_back({"retry panel", [](RoadDriver& d) { d.tap(failRetry(d)); }, sceneIs<GameScene>(), panelStart, 3});
  // No heart left: the map, with its heart popup.
  road.push_back({"heart popup for no heart", [](RoadDriver& d) { d.tap(panelStart(d)); }, sceneIs<MapScene>(),
                  [](RoadDriver& d) { return hearts() == 0 ? heartPack(d) : nullptr; }, 15});
  road.push_back({"purchase confirmation", [](RoadDriver& d) { d.tap(heartPack(d)); }, sceneIs<MapScene>(), buyYes, 3});
  road.push_back({"five hearts bought", [](RoadDriver& d) { d.tap(buyYes(d)); }, sceneIs<MapScene>(),
                  [](RoadDriver& d) { return hearts() == 5 ? heartsShown(d, "5", "MAX") : nullptr; }, 10});
  road.push_back({"infinity ready popup",
                  [](RoadDriver& d) {
                    d.tap(seen(heartPopup(d), "ui_button_close_001.png"));
                    d.stepSeconds(0.5);
                    d.tap(ui(d) ? ui(d)->getChallengeButton() : nullptr);
                  },
                  sceneIs<MapScene>(), challengeStart, 5});
  road.push_back({"infinity battle", [](RoadDriver& d) { d.tap(challengeStart(d)); }, sceneIs<GameScene>(),
                  [](RoadDriver& d) -> eng::Node* {
                    GameScene* game = battle(d, true);
                    return game && hearts() == 4 ? game->getPuzzleLayer() : nullptr;
                  },
                  20});
  road.push_back({"infinity ended", nullptr, sceneIs<GameScene>(), challengeClose, 900, playing(player, false)});
  road.push_back({"map after infinity", [](RoadDriver& d) { d.tap(challengeClose(d)); }, sceneIs<MapScene>(),
                  [](RoadDriver& d) { return openStage(d, 2, 2); }, 15});
  return road;
}

class PopupRoadTest : public EngineTest {};

TEST_F(PopupRoadTest, StagesWonAndLostThenHeartsBoughtThenAnInfinityRun) {
  storeReturningPlayer(env);
  UserData::getInstance()->setheart(1);
  env.restart();
  const std::vector<RoadStop> road = popupRoad();
  RoadDriver driver(env, 960, std::string(TW_ROAD_DIR), "popups");
  const RoadResult result = driver.drive(road);
  std::printf("%s", result.report().c_str());
  ASSERT_TRUE(result.allReached(road.size())) << result.report();
  UserData* user = UserData::getInstance();
  EXPECT_TRUE(user->getStageClear(0));
  EXPECT_FALSE(user->getStageClear(1));
}

}  // namespace
}  // namespace tw::road
