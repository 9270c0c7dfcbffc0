// The world map's two tutorials played by touches: the stage map tutorial's two halves around the
// battle tutorial, and the farm tutorial over the farm popups.
#include <gtest/gtest.h>

#include <string>

#include "Data/DataGameSetup.h"
#include "Data/Globaldata.h"
#include "Data/UserData.h"
#include "Network/ManagerPlant.h"
#include "Popup/PlantGetPopup.h"
#include "Popup/PlantPopup.h"
#include "Popup/PlantSeedPopup.h"
#include "Scene/LoadingScene.h"
#include "Scene/MapScene.h"
#include "Scene/MapUiLayer.h"
#include "Tutorial/PlantTutorialLayer.h"
#include "Tutorial/StageTutorialLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/TutorialTextView.h"
#include "eng/director.h"
#include "eng/layer.h"
#include "eng/menu.h"
#include "eng/menu_item.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/testkit/recorders.h"
#include "eng/testkit/test_kit.h"
#include "eng/text_label.h"
#include "support/engine_test.h"

namespace tw {
namespace {

class MapTutorialTest : public EngineTest {
 protected:
  void SetUp() override {
    env.useProjectResources();
    // A player who has seen the story (else the loading screen shows it in place of the battle).
    UserData::getInstance()->setisStory(true);
    // Frames of the farm popups at sizes that fit the tutorial's holes.
    eng::testkit::addFrames(
        {"UI_plant_button_002.png", "UI_plant_button_003.png", "UI_plant_button_006.png", "UI_plant_button_007.png"},
        128, 52);
    eng::testkit::addFrames({"ui_button_popupshop_001.png", "ui_button_popupshop_002.png"}, 170, 68);
    eng::testkit::addFrames({"ui_button_lvup_001.png", "ui_button_lvup_002.png"}, 180, 90);
    eng::testkit::addFrames({"ui_button_close_001.png", "ui_button_close_002.png"}, 70, 70);
    eng::testkit::addFrame("ui_plant_bg_001.png", 570, 620);
    eng::testkit::addFrame("UI_plant_pop_box_001.png", 544, 420);
    map = MapScene::getInstance();
    addProbe(map, mapTaps);
    env.runRoot(map);
  }

  // A button under the whole of node: it counts the touches that reach it.
  static void addProbe(eng::Node* node, int& taps) {
    eng::MenuItem* probe = eng::MenuItem::create([&taps](eng::Object*) { ++taps; });
    probe->setContentSize(eng::Director::instance().visibleSize());
    probe->setAnchorPoint(eng::Vec2(0, 0));
    eng::Menu* menu = eng::Menu::create({probe});
    menu->setPosition(0, 0);
    node->addChild(menu, 0);
  }

  template <class T>
  T* overlay() const {
    for (eng::Node* child : map->children())
      if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
  }
  static eng::Vec2 centreOf(eng::Node* node) {
    const eng::Size s = node->contentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  static std::string caption(TutorialOverlay* o) { return o->getTextView()->getCaptionLabel()->text(); }
  static std::string entry(int n) { return DataGameSetup::sharedDataGameSetup()->getString(n); }
  // The hole between the four panels, from the top of the visible screen.
  static eng::Rect hole(TutorialOverlay* o) {
    eng::ColorLayer* below = o->getCover(2);
    if (!below->isVisible()) return {};
    return eng::Rect(below->positionX(), below->positionY() + below->contentSize().height, below->contentSize().width,
                     o->getCover(3)->positionY() - below->positionY() - below->contentSize().height);
  }

  MapScene* map = nullptr;
  int mapTaps = 0;
};

TEST_F(MapTutorialTest, TheStageTutorialTakesEveryTouchAndOnlyItsNextAreaLeadsToTheBattleAndBack) {
  const float top = eng::Director::instance().visibleSize().height;
  map->onTutorial();
  auto* first = overlay<StageTutorialLayer>();
  ASSERT_NE(first, nullptr);
  // A tap in the next area before the step has settled (next button still hidden) counts.
  env.tap(centreOf(first->getNextButton()));
  EXPECT_EQ(first->getStep(), 1);
  env.stepFrames(1);
  EXPECT_EQ(caption(first), entry(88));
  // Anywhere else nothing happens, and the map below gets nothing.
  for (const eng::Vec2 p : {eng::Vec2(320, 900), eng::Vec2(600, 100), eng::Vec2(220, 480), eng::Vec2(100, 300)})
    env.tap(p);
  EXPECT_EQ(first->getStep(), 1);
  EXPECT_EQ(mapTaps, 0);
  // The area reaches 160 below and above the button.
  env.tap({40, 322});
  EXPECT_EQ(first->getStep(), 2);
  env.stepFrames(1);
  EXPECT_TRUE(first->getNextButton()->isVisible());
  env.tap(centreOf(first->getNextButton()));
  // Step 3 sets the flow flag and leaves for the battle tutorial.
  EXPECT_TRUE(DataGameSetup::sharedDataGameSetup()->getSTAGE_TUTORIAL());
  EXPECT_EQ(overlay<StageTutorialLayer>(), nullptr);
  env.stepFrames(1);
  auto* loading = dynamic_cast<LoadingScene*>(eng::Director::instance().runningScene()->children().front());
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->getTarget(), LoadingScene::kTargetTutorial);

  // The battle tutorial comes back to a new map, which runs the second half.
  map = MapScene::getInstance();
  addProbe(map, mapTaps);
  env.runRoot(map);
  env.stepFrames(1);
  map->onTutorial2();
  auto* second = overlay<StageTutorialLayer>();
  ASSERT_NE(second, nullptr);
  struct Seen {
    int step, caption;
    eng::Rect hole;  // empty: no hole (all dimmed or none)
  };
  const Seen seen[] = {
      {4, 127, {190, top - 70, 270, 60}},
      {5, 128, {330, top - 70, 130, 60}},
      {6, 129, {200, top - 70, 130, 60}},
      {7, 130, {}},
      {8, 131, {190, top - 70, 270, 60}},
      {9, 132, {565, top - 150, 73, 79}},
      {10, 133, {}},
      // Entry 134 is never shown: step 11 runs step 12.
      {12, 135, {}},
  };
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.step);
    env.stepFrames(1);
    ASSERT_EQ(second->getStep(), s.step);
    EXPECT_EQ(caption(second), entry(s.caption));
    EXPECT_EQ(hole(second), s.hole);
    EXPECT_TRUE(second->getNextButton()->isVisible());
    env.tap({s.hole.midX() + 1, s.hole.midY() + 1});  // the hole itself lets nothing through
    EXPECT_EQ(second->getStep(), s.step);
    env.tap(centreOf(second->getNextButton()));
  }
  // The last tap ends it: the flag stored, the flow flag off, the map's touches back.
  EXPECT_EQ(overlay<StageTutorialLayer>(), nullptr);
  EXPECT_TRUE(UserData::getInstance()->getisTutorial());
  EXPECT_FALSE(DataGameSetup::sharedDataGameSetup()->getSTAGE_TUTORIAL());
  EXPECT_EQ(mapTaps, 0);
  env.tap({320, 900});
  EXPECT_EQ(mapTaps, 1);
  env.restart();
  EXPECT_TRUE(UserData::getInstance()->getisTutorial());
}

TEST_F(MapTutorialTest, TheFarmTutorialPassesItsHolesToPotOneTheSeedAndTheHarvestAndEndsWithARepairItem) {
  MapUiLayer* ui = MapUiLayer::sharedMapUiLayer();
  ui->onPlant(nullptr);
  PlantPopup* farm = ui->getPlantPopup();
  auto* tutorial = overlay<PlantTutorialLayer>();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(farm->isTutorial());
  ManagerPlant* model = ManagerPlant::sharedManagerPlant();
  EXPECT_EQ(model->getPlantState(0), ManagerPlant::kEmpty);
  // A second tap on the farm button starts no second tutorial.
  ui->onPlant(nullptr);
  int overlays = 0;
  for (eng::Node* child : map->children()) overlays += dynamic_cast<PlantTutorialLayer*>(child) != nullptr;
  EXPECT_EQ(overlays, 1);
  const int counted = Globaldata::getInstance()->value2;

  auto tapArea = [&] {
    const eng::Rect a = tutorial->stepArea();
    env.tap({a.midX(), a.midY()});
  };
  for (int step = 0; step < PlantTutorialLayer::kLastStep; ++step) {
    SCOPED_TRACE(step);
    if (step == PlantTutorialLayer::kRipenStep) {
      // No tap: as it settles the plant is set to ripen and the harvest step comes a second later.
      ASSERT_EQ(tutorial->getStep(), step);
      env.stepFrames(1);
      EXPECT_EQ(tutorial->getStep(), PlantTutorialLayer::kHarvestStep);
      EXPECT_FALSE(tutorial->getNextButton()->isVisible());
      env.stepSeconds(1.1);
      EXPECT_EQ(model->getPlantState(0), ManagerPlant::kRipe);
      EXPECT_TRUE(farm->getHarvestButton()->isVisible());
      continue;
    }
    env.stepSeconds(step == PlantTutorialLayer::kOkStep ? 3.6 : 0.6);
    ASSERT_EQ(tutorial->getStep(), step);
    // A touch outside the step's area does nothing: the farm's close button lies outside all.
    env.tap({573, 750});
    EXPECT_TRUE(farm->isShown());
    EXPECT_EQ(tutorial->getStep(), step);
    switch (step) {
      case PlantTutorialLayer::kSowStep:
        tapArea();
        EXPECT_TRUE(farm->getSeedPopup()->isShown());
        break;
      case PlantTutorialLayer::kBuyStep:
        tapArea();
        EXPECT_FALSE(farm->getSeedPopup()->isShown());
        EXPECT_EQ(model->getPlantState(0), ManagerPlant::kGrowing);
        break;
      case PlantTutorialLayer::kHarvestStep:
        tapArea();
        EXPECT_TRUE(farm->getRewardPopup()->isShown());
        EXPECT_EQ(farm->getRewardPopup()->getItemNum(), ManagerPlant::kTutorialReward);
        break;
      case PlantTutorialLayer::kOkStep:
        tapArea();
        EXPECT_FALSE(farm->getRewardPopup()->isShown());
        break;
      default:
        ASSERT_TRUE(tutorial->getNextButton()->isVisible());
        env.tap(centreOf(tutorial->getNextButton()));
    }
    // The last tap ends the tutorial, which removes itself.
    if (step + 1 < PlantTutorialLayer::kLastStep) {
      EXPECT_EQ(tutorial->getStep(), step + 1);
    }
  }
  // The ripening step is the one not counted.
  EXPECT_EQ(Globaldata::getInstance()->value2, counted + PlantTutorialLayer::kLastStep - 1);
  EXPECT_EQ(overlay<PlantTutorialLayer>(), nullptr);
  EXPECT_FALSE(farm->isTutorial());
  EXPECT_EQ(UserData::getInstance()->getitem1(), 1);
  EXPECT_TRUE(UserData::getInstance()->getisTutorialPlant());
  // The farm is the player's now: its close button works, and the next opening starts no tutorial.
  env.tap({573, 750});
  EXPECT_FALSE(farm->isShown());
  env.stepSeconds(0.5);
  ui->onPlant(nullptr);
  EXPECT_EQ(overlay<PlantTutorialLayer>(), nullptr);
  EXPECT_EQ(mapTaps, 0);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// However an overlay leaves the map (here the map is replaced while it is up), it takes its
// listener with it: the next scene gets its touches.
TEST_F(MapTutorialTest, AMapTutorialThatLeavesTheSceneTakesItsTouchListenerAlong) {
  for (const bool farm : {false, true}) {
    SCOPED_TRACE(farm);
    farm ? map->onTutorialPlant() : map->onTutorial();
    env.stepFrames(1);
    env.tap({320, 900});
    EXPECT_EQ(mapTaps, 0);
    eng::Scene* next = eng::Scene::create();
    int taps = 0;
    addProbe(next, taps);
    eng::Director::instance().replaceScene(next);
    env.stepFrames(2);
    env.tap({320, 900});
    EXPECT_EQ(taps, 1);
    // Back to a map for the other overlay.
    map = MapScene::getInstance();
    env.runRoot(map);
    env.stepFrames(2);
  }
}

}  // namespace
}  // namespace tw
