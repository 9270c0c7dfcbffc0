// The battle tutorial on the shipped tables and placeholder sheets, reached as the loading scene
// hands it over, with the game server's requests recorded, and the player that follows it.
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
#include "tutorial_player.h"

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
  bool waitFor(const std::function<bool()>& done, double seconds = 10) { return player.waitFor(done, seconds); }

  static eng::Vec2 centreOf(eng::Node* node) { return TutorialPlayer::centreOf(node); }
  void tapNode(eng::Node* node) { env.tap(centreOf(node)); }
  bool nextShown() const { return TutorialPlayer::nextShown(overlay()); }
  bool fingerShown() const { return TutorialPlayer::fingerShown(overlay()); }
  // Where the finger points: its top-left corner.
  eng::Vec2 fingerTip() const { return TutorialPlayer::fingerTip(overlay()); }
  // The hole the four panels leave, or an empty rectangle when they are hidden.
  eng::Rect hole() const { return TutorialPlayer::hole(overlay()); }
  bool holeShown() const { return hole().size.width > 0; }
  void tapHole() { env.tap({hole().midX(), hole().midY()}); }
  // The board's holes frame whole cells: a tap in the middle of the hole's lower-left cell.
  void tapHoleCell() { env.tap({hole().minX() + 37.5f, hole().minY() + 37.5f}); }
  void dragAlongFinger() { player.dragAlongFinger(overlay()); }
  // A finger moving from `from` to `to` over ten frames.
  void drag(eng::Vec2 from, eng::Vec2 to) { player.drag(from, to); }
  static eng::Node* laneButton(eng::Menu* picker, int lane) { return TutorialPlayer::laneButton(picker, lane); }

  using Play = TutorialPlayer::Play;
  // Plays the step now current as a player would; true once the step is left.
  bool playStep(Play& play) { return player.playBattleStep(game, play); }

  TutorialPlayer player{env, [this] { env.stepFrames(1); }};
  TutorialScene* game = nullptr;
};

}  // namespace tw
