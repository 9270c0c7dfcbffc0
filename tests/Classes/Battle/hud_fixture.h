// A whole battle with the HUD's frames at their listed sizes, a string table with the item
// messages, item counts and a user id, and the game server's requests recorded (sent to a closed
// loopback port), for the HUD tests.
#pragma once

#include <string>
#include <vector>

#include "Battle/AchieveBar.h"
#include "Battle/MinimapBar.h"
#include "Battle/RoulettePopup.h"
#include "Classes/UI/UiTables.h"
#include "Network/GameServerSettings.h"
#include "Puzzle/PuzzleLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SlidePopup.h"
#include "UI/WarningPopup.h"
#include "battle_fixture.h"
#include "eng/http/http_client.h"
#include "eng/menu.h"
#include "eng/sprite_frame_cache.h"
#include "eng/text.h"
#include "eng/text_label.h"
#include "eng/widgets/particle_system.h"

namespace tw {

class HudTest : public BattleTest {
 protected:
  static constexpr const char* kMessages[] = {"No repair kit left", "No rocket left", "No wind left",
                                              "No roulette left"};
  void SetUp() override {
    // Stage 1: a walker standing before the start, a runner at turn 3 and a walker at turn 30.
    writeStages({{Row{kWalker, -1}, Row{kRunner, 3}, Row{kWalker, 30}}});
    ui::writeStrings(
        env,
        {{59, kMessages[0]}, {60, kMessages[1]}, {61, kMessages[2]}, {62, kMessages[3]}, {66, "Every fence is whole"}});
    for (const char* list : {"frames-battle.txt", "frames-ui.txt", "frames-hud.txt"}) eng::testkit::addArtFrames(list);
    UserData* user = UserData::getInstance();
    user->setgamemode(1);
    user->setitem1(2);
    user->setitem2(2);
    user->setitem3(2);
    user->setitem4(2);
    eng::Ptr<eng::Text> id(eng::Text::create("1234567890"));
    user->setUserID(id.get());
    GameServerSettings::setServerAddress("http://127.0.0.1:1");
    eng::testkit::recordHttp();
  }
  void TearDown() override { eng::HttpClient::resetInstance(); }

  // A stage (or infinity) battle, stepped until play has begun.
  GameHudLayer* battle(int stage = 1, bool infinity = false) {
    scene(stage, infinity);
    untilPlaying();
    return hud();
  }
  GameHudLayer* hud() const { return game->getHudLayer(); }

  // The shipped sheets instead of the fixture's bare frames (the board loads its stage's sheet).
  void loadShippedSheets() {
    env.useProjectResources();
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    cache.removeAll();
    for (const char* sheet : {"Game/gameui_01.plist", "Game/gameui_02.plist", "Game/monster_0.plist",
                              "Game/monster_1.plist", "effect/effect_0.plist"})
      cache.addSpriteFramesWithFile(sheet);
  }
  // The battle the screenshot shows, from the shipped sheets: the runner comes in, the last row's
  // icon climbs the turn gauge, two fences are hurt, a row of missiles flies and a combo shows
  // (0.4 s into it).
  void stageScreenshotBattle() {
    loadShippedSheets();
    battle();
    setup()->setCURRENT_TURN(10);
    env.stepFrames(1);
    wall(1)->getDataFence()->hp = 30;
    wall(4)->getDataFence()->hp = 60;
    for (int lane = 2; lane <= 5; ++lane) layer->createMissile(lane, 0, 1, 1, lane == 2);
    hud()->showAttackText(2, 5, 1);
    setup()->setCURRENT_COMBO(3);
    hud()->showCombo();
    setup()->setCURRENT_SCORE(setup()->getACHIEVE1_SCORE() + 10);
    env.stepSeconds(0.4);
    env.stepFrames(1);
  }
  PuzzleLayer* board() const { return game->getPuzzleLayer(); }

  // A tap on the middle of a node's content.
  void tapNode(eng::Node* node) {
    const eng::Size s = node->contentSize();
    env.tap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  // Taps a tab and lets it slide.
  void tapTab(SlidePopup* tab) {
    tapNode(tab->getTabButton());
    env.stepSeconds(0.35);
  }
  void tapItem(int item) { tapNode(hud()->getItemButton(item)); }
  // The lane button of lane in an overlay (repair or rocket).
  static eng::Node* laneButton(eng::Menu* overlay, int lane) {
    for (eng::Node* child : overlay->children())
      if (child->tag() == lane) return child;
    return nullptr;
  }
  std::string countText(int item) const { return hud()->getItemCount(item)->text(); }
  // The message dialog is up with this text.
  bool messageShown(const std::string& text) const {
    WarningPopup* dialog = hud()->getMessageDialog();
    return dialog->isShown() && dialog->getMessageLabel()->text() == text;
  }
  void closeMessage() {
    tapNode(hud()->getMessageDialog()->getCloseButton());
    env.stepSeconds(0.3);
  }

  // Bodies of the use-item requests sent so far.
  static std::vector<std::string> useItemBodies() { return eng::testkit::httpBodies("/requestUseItem"); }
  static std::string useItemBody(const char* itemId) {
    return std::string(R"(data={"kakao_id":"1234567890", "item_id":")") + itemId + "\"}";
  }
};

}  // namespace tw
