// The stage and social popups over a plain running scene: small tables (monsters, stages, attack,
// strings with the popups' texts), the popups' frames at their placeholder sizes and the shipped
// fonts, a stand-in activity that takes purchases, and the game server's requests recorded (sent
// to a closed loopback port).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Classes/UI/UiTables.h"
#include "Classes/support/host_activity.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/GameServerSettings.h"
#include "Network/JniAndroid.h"
#include "Network/JniEntryPoints.h"
#include "Scene/LoadingScene.h"
#include "UI/LayerPopup.h"
#include "eng/director.h"
#include "eng/http/http_client.h"
#include "eng/node.h"
#include "eng/scene.h"
#include "eng/testkit/node_search.h"
#include "eng/testkit/recorders.h"
#include "support/engine_test.h"

namespace tw {

class PopupTest : public EngineTest {
 protected:
  // Texts of the string table that the popups show.
  static inline const std::map<int, std::string> kStrings = {
      {17, "Store price"},          {34, "Repairs a fence"}, {35, "Fires a rocket"},   {36, "Blows the wind"},
      {37, "Spins the wheel"},      {38, "More experience"}, {39, "Not enough coins"}, {45, "Buy 5 hearts?"},
      {46, "Buy 11 hearts?"},       {47, "Buy 30 hearts?"},  {48, "Buy 70 hearts?"},   {51, "No food item"},
      {52, "Buy the key?"},         {155, "No record yet"},  {160, "Please wait %d"},  {161, "Monster book %d"},
      {169, "Reach %d in %s mode"}, {202, "Event"},
  };

  // n with three digits, as in the frame names.
  static std::string number(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
  }

  void SetUp() override {
    env.useProjectResources();
    ui::writeStrings(env, kStrings);
    // Monster 1: class 1, 25 HP; 2: class 4, 1200 HP; the rest class 1, 10 HP; each 10 coins per
    // hundred kills, pictured by its frames of the placeholder monster sheets.
    std::string monsters = "[";
    for (int n = 1; n <= 55; ++n) {
      const int cls = n == 2 ? 4 : 1;
      const int hp = n == 1 ? 25 : n == 2 ? 1200 : 10;
      monsters += std::string(n > 1 ? "," : "") + "{\"DATAENEMY_NO\":" + std::to_string(n) +
                  ",\"DATAENEMY_CLASS\":" + std::to_string(cls) + ",\"DATAENEMY_HP\":" + std::to_string(hp) +
                  ",\"DATAENEMY_CNAME\":\"m" + std::to_string(n) + "\",\"IMG_FORMAT\":\"enemy_" + number(n) +
                  "_%03d.png\",\"DATAENEMY_COLLECT\":10}";
    }
    env.writeResource("Data/data_monster.json", monsters + "]");
    // Stage 1: monster 1; stage 2: monster 2; stages 3 to 160: monster 3 (stage 4 has no row).
    std::string stages = "[[1,1,0,1,0,0,0,0],[2,2,0,1,0,0,0,0]";
    for (int s = 3; s <= 160; ++s)
      if (s != 4) stages += ",[" + std::to_string(s) + ",3,0,1,0,0,0,0]";
    env.writeResource("Data/data_stage.json", stages + "]");
    env.writeResource("Data/data_atk.json", R"([{"USER_DATA_ATK":10},{"USER_DATA_ATK":13},{"USER_DATA_ATK":20}])");
    for (const char* list : {"frames-popup.txt", "frames-ui.txt"}) eng::testkit::addArtFrames(list);
    ui::installActivity({{"Buy", "(Ljava/lang/String;)V"}});
    GameServerSettings::setServerAddress("http://127.0.0.1:1");
    eng::testkit::recordHttp();
    JniAndroid::sharedJniAndroid();
    // A player who has seen the story: the loading scene goes to the target asked for.
    UserData::getInstance()->setisStory(true);
    root = eng::Scene::create();
    env.runScene(root);
  }
  void TearDown() override { eng::HttpClient::resetInstance(); }

  // Adds popup to the running scene at z and shows it (opening animation run).
  template <class P>
  P* open(P* popup, int z = 20) {
    root->addChild(popup, z);
    popup->setShow(true);
    env.stepSeconds(0.4);
    return popup;
  }
  // A tap on the middle of a node's content.
  void tapNode(eng::Node* node) {
    const eng::Size s = node->contentSize();
    env.tap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  // The host answers a purchase from its own side.
  void answerPurchase(const std::string& product, const std::string& order) {
    JniEntryPoints::reciveBuyItem(product, order);
    env.stepFrames(3);
  }
  static int clicks() { return eng::testkit::audioCalls("game_se_button_001.mp3"); }
  static int gameRequests(const std::string& urlEnd) {
    return static_cast<int>(eng::testkit::httpRequests(urlEnd).size());
  }
  // The loading scene the running scene was replaced by, or null.
  static LoadingScene* loadingScene() {
    eng::Scene* running = eng::Director::instance().runningScene();
    if (!running || running->children().empty()) return nullptr;
    return dynamic_cast<LoadingScene*>(running->children()[0]);
  }
  // Shown, touchable popup.
  static bool isUp(const LayerPopup* popup) { return popup->isShown() && popup->isVisible(); }
  static std::string text(eng::Node* label) { return eng::testkit::labelText(label); }

  DataGameSetup* setup() { return DataGameSetup::sharedDataGameSetup(); }
  UserData* user() { return UserData::getInstance(); }

  eng::Scene* root = nullptr;
};

}  // namespace tw
