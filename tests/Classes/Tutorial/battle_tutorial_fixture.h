// The battle tutorial on the shipped tables and placeholder sheets, reached as the loading scene
// hands it over, with the game server's requests recorded; and a player that follows the script
// by touching what the overlay shows: the next button, a point of the hole, the finger's tip.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Battle/WallObject.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/GameServerSettings.h"
#include "Puzzle/PuzzlePiece.h"
#include "Tutorial/BattleTutorialScript.h"
#include "Tutorial/GameTutorialLayer.h"
#include "Tutorial/TBattleLayer.h"
#include "Tutorial/TGameHudLayer.h"
#include "Tutorial/TPuzzleLayer.h"
#include "Tutorial/TRoulettePopup.h"
#include "Tutorial/TutorialScene.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SlidePopup.h"
#include "eng/director.h"
#include "eng/http/http_client.h"
#include "eng/layer.h"
#include "eng/menu.h"
#include "eng/object_array.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/recorders.h"
#include "eng/text.h"
#include "support/engine_test.h"

namespace tw {

class BattleTutorialTest : public EngineTest {
 protected:
  using Script = BattleTutorialScript;

  void SetUp() override {
    env.useProjectResources();
    // The sheets the loading scene loads for the battle tutorial.
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    for (const char* sheet :
         {"Game/play_stage_01.plist", "Game/gameui_01.plist", "Game/gameui_02.plist", "effect/effect_0.plist"})
      cache.addSpriteFramesWithFile(sheet);
    for (int m = 0; m < 8; ++m) cache.addSpriteFramesWithFile("Game/monster_" + std::to_string(m) + ".plist");
    eng::Ptr<eng::Text> id(eng::Text::create("1234567890"));
    UserData::getInstance()->setUserID(id.get());
    GameServerSettings::setServerAddress("http://127.0.0.1:1");
    eng::testkit::recordHttp();
    DataGameSetup::sharedDataGameSetup()->setSTAGE_TUTORIAL(true);
  }
  void TearDown() override { eng::HttpClient::resetInstance(); }

  // The tutorial scene in a scene of its own, as the loading scene shows it.
  TutorialScene* open() {
    eng::Scene* root = eng::Scene::create();
    game = TutorialScene::sharedScene();
    root->addChild(game);
    if (eng::Director::instance().runningScene())
      eng::Director::instance().replaceScene(root);
    else
      env.runScene(root);
    env.stepFrames(1);
    return game;
  }

  GameTutorialLayer* overlay() const { return game->getTutorialLayer(); }
  TPuzzleLayer* board() const { return game->getTPuzzleLayer(); }
  TBattleLayer* field() const { return game->getTBattleLayer(); }
  TGameHudLayer* hud() const { return game->getTGameHudLayer(); }
  int step() const { return overlay()->getTutorialNumber(); }
  PuzzlePiece* piece(int c, int r) const { return board()->getPuzzlePiece(c, r); }

  // Steps frames until done() holds, at most `seconds`; whether it came.
  bool waitFor(const std::function<bool()>& done, double seconds = 10) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      if (done()) return true;
      env.stepFrames(1);
    }
    return done();
  }

  static eng::Vec2 centreOf(eng::Node* node) {
    const eng::Size s = node->contentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  void tapNode(eng::Node* node) { env.tap(centreOf(node)); }
  bool nextShown() const { return overlay()->getNextButton()->isVisible(); }
  bool fingerShown() const { return overlay()->getFinger()->isVisible(); }
  // Where the finger points: its top-left corner.
  eng::Vec2 fingerTip() const {
    eng::Sprite* finger = overlay()->getFinger();
    return finger->convertToWorldSpace({0, finger->contentSize().height});
  }
  // The hole the four panels leave, or an empty rectangle when they are hidden.
  eng::Rect hole() const {
    eng::ColorLayer* below = overlay()->getCover(2);
    if (!below->isVisible()) return {};
    return eng::Rect(below->positionX(), below->positionY() + below->contentSize().height, below->contentSize().width,
                     overlay()->getCover(3)->positionY() - below->positionY() - below->contentSize().height);
  }
  bool holeShown() const { return hole().size.width > 0; }
  void tapHole() { env.tap({hole().midX(), hole().midY()}); }
  // The board's holes frame whole cells: a tap in the middle of the hole's lower-left cell.
  void tapHoleCell() { env.tap({hole().minX() + 37.5f, hole().minY() + 37.5f}); }
  // A drag along the finger's stroke: from where it starts to where it nearly ends a second later.
  void dragAlongFinger() {
    const eng::Vec2 from = fingerTip();
    env.stepFrames(57);
    const eng::Vec2 to = fingerTip();
    drag(from, to);
  }
  // A finger moving from `from` to `to` over ten frames.
  void drag(eng::Vec2 from, eng::Vec2 to) {
    env.touchBegan(from);
    for (int i = 1; i <= 10; ++i) {
      env.stepFrames(1);
      env.touchMoved(from + (to - from) * (static_cast<float>(i) / 10));
    }
    env.touchEnded(to);
  }
  // The lane button of lane in a picker, or null.
  static eng::Node* laneButton(eng::Menu* picker, int lane) {
    if (!picker) return nullptr;
    for (eng::Node* child : picker->children())
      if (child->tag() == lane && child->isVisible()) return child;
    return nullptr;
  }

  // What the player did in the repair step.
  struct Play {
    int repairedLane = -1;  // -1: no fence needed repair
  };

  // Plays the step now current as a player would, by what the overlay shows (and, where it shows
  // nothing, the item pickers' and the roulette's buttons); true once the step is left.
  bool playStep(Play& play) {
    const int n = step();
    const Script::Step& row = *Script::step(n);
    // A player waits for a sliding item tab to come to rest.
    if (!waitFor([&] { return hud()->getItemTab()->numberOfRunningActions() == 0; })) return false;
    switch (row.await) {
      case Script::Await::Next:
        if (!waitFor([&] { return nextShown(); })) return false;
        tapNode(overlay()->getNextButton());
        break;
      case Script::Await::Swipe:
        if (!waitFor([&] { return fingerShown(); })) return false;
        dragAlongFinger();
        break;
      case Script::Await::Fire:
        if (!waitFor([&] { return holeShown(); })) return false;
        tapHoleCell();
        break;
      case Script::Await::TabOpened:
      case Script::Await::RepairTapped:
      case Script::Await::RocketTapped:
        if (!waitFor([&] { return fingerShown(); })) return false;
        env.tap(fingerTip());
        break;
      case Script::Await::RepairDone: {
        if (!waitFor([&] { return hud()->getRepairOverlay() != nullptr; })) return false;
        for (int lane = 0; lane < 7 && play.repairedLane < 0; ++lane)
          if (eng::Node* fence = laneButton(hud()->getRepairOverlay(), lane)) {
            play.repairedLane = lane;
            tapNode(fence);
          }
        // With every fence whole the picker shows its caption only: a second tap on the repair
        // button closes it, and the script goes on with the item tab left open.
        if (play.repairedLane < 0) tapNode(hud()->getItemButton(GameHudLayer::kItemRepair));
        break;
      }
      case Script::Await::RocketLane:
        if (!waitFor([&] { return laneButton(hud()->getRocketOverlay(), 3) != nullptr; })) return false;
        tapNode(laneButton(hud()->getRocketOverlay(), 3));
        break;
      case Script::Await::WindDone:
      case Script::Await::RouletteResult:
        if (!waitFor([&] { return fingerShown(); })) return false;
        if (!hud()->getItemTab()->getShow()) env.tap(fingerTip());
        // The tab opened: the hole moves to the one button that works.
        if (!waitFor([&] { return holeShown() && hole().origin.y == 75; })) return false;
        tapHole();
        if (row.await == Script::Await::RouletteResult) {
          TRoulettePopup* roulette = static_cast<TRoulettePopup*>(hud()->getRoulettePopup());
          if (!waitFor([&] { return roulette->isShown() && roulette->getStopButton()->isEnabled(); })) return false;
          env.stepSeconds(0.5);
          tapNode(roulette->getStopButton());
        }
        break;
    }
    return waitFor([&] { return step() != n; }, 12);
  }

  TutorialScene* game = nullptr;
};

}  // namespace tw
