/*
 * Checks the scrolling stage map by building it from stored player records and then reading its
 * nodes. Tests write clears, keys or a photo file first, call open(), and then act through the
 * map, through the layer or with touches, stepping the clock whenever an animation has to run.
 * Stage buttons are numbered from 1 while points, gates and stored records count from 0, so stage
 * 20 has its point at index 19. The vertical scroll offset is 0 at the foot of the map and grows
 * more negative towards the top.
 */
#include "Scene/MapScrollLayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Data/DataGameSetup.h"
#include "Popup/GameReadyPopup.h"
#include "Popup/KeyPopup.h"
#include "Scene/KeyMenuItemSprite.h"
#include "Scene/MapScene.h"
#include "Scene/MapUiLayer.h"
#include "Scene/StageFog.h"
#include "Scene/StageMenuItemSprite.h"
#include "Scene/StageTile.h"
#include "eng/bitmap_label.h"
#include "eng/file_utils.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/text_label.h"
#include "eng/widgets/particle_batch_node.h"
#include "scene_fixture.h"

namespace tw {
namespace {

constexpr float kH = 960;

// Holds the map and its scroll layer for one test. Both pointers stay null until open() runs, so
// offset() must not be called before it.
class MapScrollLayerTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    returningPlayer();
  }
  // Clears stages 1 to n of the current mode.
  static void clearStages(int n) {
    // Index i stands for stage i + 1, so clearStages(20) fills records 0 to 19 and leaves 19 as
    // the last stage. Each cleared stage gets grade 1, and n = 0 changes nothing. The mode must be
    // chosen before the call, since the records belong to the mode that is current then.
    UserData* user = UserData::getInstance();
    for (int i = 0; i < n; ++i) {
      user->setStageClear(i, true);
      user->setStageGrade(i, 1);
      user->setLastStage(i);
    }
  }
  // The map on screen, built from the stored values.
  MapScene* open() {
    // The map has to be running before its layer is fetched. existingInstance() then returns the
    // map that is on screen, and gives null once that map is gone.
    env.runRoot(MapScene::getInstance());
    map = MapScene::existingInstance();
    layer = map->getScrollLayer();
    return map;
  }
  // The avatar stands 100 above the stage's own point: index 0 lies at (495, 124), so its tile is
  // expected at (495, 224).
  eng::Vec2 tileAt(int index) const { return MapScrollLayer::stagePoint(index) + eng::Vec2(0, 100); }
  float offset() const { return layer->contentOffset().y; }

  MapScene* map = nullptr;
  MapScrollLayer* layer = nullptr;
};

TEST_F(MapScrollLayerTest, ANewPlayerSeesStageOneActiveWithTheAvatarOnIt) {
  open();
  // Centring would need 960 / 2 - 124 = 356, a positive offset, which would show empty space below
  // the map.
  EXPECT_EQ(offset(), 0);  // stage 1 at mid-height would lift the map's bottom: clamped
  EXPECT_EQ(DataGameSetup::sharedDataGameSetup()->getSTAGE_OFFSET_Y(), 0);
  EXPECT_TRUE(layer->getStageButton(1)->isActive());
  EXPECT_TRUE(layer->getStageButton(1)->isEnabled());
  EXPECT_TRUE(layer->getStageButton(1)->isVisible());
  EXPECT_FALSE(layer->getStageButton(2)->isActive());
  EXPECT_TRUE(layer->getStageButton(2)->getLockImage()->isVisible());
  EXPECT_FALSE(layer->getStageButton(60)->isVisible());  // far above the screen: culled
  EXPECT_EQ(layer->getTile()->position(), tileAt(0));
  EXPECT_EQ(DataGameSetup::sharedDataGameSetup()->getBEFORE_LAST_STAGE(), 0);
  EXPECT_EQ(layer->getStageButton(1)->getNumberLabel()->text(), "1");
  EXPECT_EQ(layer->getTile()->getPhoto()->frameName(), StageTile::kDefaultPhoto);
  EXPECT_FLOAT_EQ(layer->getTile()->getPhoto()->scaleX(), 42.0f / 51.0f);
  EXPECT_EQ(eng::testkit::hostCalls("showAd"), 1);
  EXPECT_EQ(eng::testkit::audioCalls("playMusic Sound/game_bgm_all_001.mp3"), 1);
}

// Pins the first, last and some middle entries of the tables. The other tests derive their
// expected positions from stagePoint(), so a shifted table would move expectation and result
// together and pass unnoticed there.
TEST_F(MapScrollLayerTest, TheStagePointsAndGatesAreTheMapsOwn) {
  EXPECT_EQ(MapScrollLayer::stagePoint(0), eng::Vec2(495, 124));
  EXPECT_EQ(MapScrollLayer::stagePoint(19), eng::Vec2(186, 1201));
  EXPECT_EQ(MapScrollLayer::stagePoint(80), eng::Vec2(73, 6872));
  EXPECT_EQ(MapScrollLayer::stagePoint(159), eng::Vec2(239, 14846));
  EXPECT_EQ(MapScrollLayer::keyPoint(0), eng::Vec2(270, 1287));
  EXPECT_EQ(MapScrollLayer::keyPoint(7), eng::Vec2(286, 14929));
  EXPECT_EQ(MapScrollLayer::fogHeight(5), 2200);
}

TEST_F(MapScrollLayerTest, StageTwentyClearedBeforeAClosedGateWaitsAtTheGate) {
  clearStages(20);
  open();
  EXPECT_TRUE(layer->getStageButton(20)->isActive());
  EXPECT_FALSE(layer->getStageButton(21)->isActive());
  // Gate 0 stands between stages 20 and 21. Having reached it makes it tappable and shows its
  // finger, while gate 1 stays disabled because the player has not got that far.
  KeyMenuItemSprite* gate = layer->getKeyButton(0);
  EXPECT_TRUE(gate->isEnabled());
  EXPECT_TRUE(gate->getFinger()->isVisible());
  EXPECT_FALSE(layer->getKeyButton(1)->isEnabled());
  EXPECT_EQ(layer->getTile()->position(), tileAt(19));
  // Centred on stage 20's point.
  EXPECT_FLOAT_EQ(offset(), kH / 2 - 1201);
  // With -1 no stage is waiting for its popup. The second that follows is longer than a walk
  // takes, so an avatar still at index 19 shows that the closed gate held it back.
  map->setReadyScene(-1);
  env.stepSeconds(1);
  EXPECT_EQ(layer->getTile()->position(), tileAt(19));
  EXPECT_EQ(layer->getFog(0)->getLeftPieces()->count(), 10u);  // 5 rows of two left pieces

  // The gate opens through its key popup: the fog slides, the map scrolls, stage 21 opens and the
  // avatar walks on.
  UserData::getInstance()->setKeyCount(0, 1);
  // The key is stored before updateKeyStage(), which reads the new state. The offset is taken here
  // because the final check is relative: from 480 - 1201 = -721 the map should end 500 further up,
  // at -1221.
  const float before = offset();
  map->updateKeyStage();
  env.stepSeconds(0.7);
  EXPECT_EQ(layer->getTile()->position(), tileAt(20));
  EXPECT_TRUE(layer->getStageButton(21)->isActive());
  EXPECT_FALSE(layer->getKeyButton(0)->isEnabled());
  env.stepSeconds(3.5);
  EXPECT_FLOAT_EQ(offset(), before - 500);
  // The left pieces end one design width (640) to the left and the right pieces one width to the
  // right, so the fog has parted completely.
  for (eng::Object* piece : *layer->getFog(0)->getLeftPieces())
    EXPECT_EQ(static_cast<eng::Node*>(piece)->positionX(), -640);
  for (eng::Object* piece : *layer->getFog(0)->getRightPieces())
    EXPECT_EQ(static_cast<eng::Node*>(piece)->positionX(), 640);
}

// The avatar starts from the stage it stood on before play and not from the newest one. Its walk
// must finish before the ready popup appears, so the test looks at 0.5 seconds, when there is no
// popup, and again at 0.7 seconds, when both the new place and the popup are there.
TEST_F(MapScrollLayerTest, ComingBackFromAClearWithAReadyStageWalksThenOpensItsPopup) {
  clearStages(6);
  // The value is an index, so 6 means stage 7. It is set between the two calls so that clearing
  // stage 7 afterwards leaves the avatar's old place one stage behind the stage that has just
  // opened.
  DataGameSetup::sharedDataGameSetup()->setBEFORE_LAST_STAGE(6);  // stood on stage 7 to play it
  clearStages(7);
  open();
  EXPECT_EQ(layer->getTile()->position(), tileAt(6));
  // Sounds made while the map was opening are dropped, so the count at the end covers what follows
  // setReadyScene().
  eng::testkit::audio().clear();
  map->setReadyScene(8);
  EXPECT_EQ(layer->getTile()->position(), tileAt(6));
  env.stepSeconds(0.5);
  EXPECT_EQ(map->getUiLayer()->getReadyPopup(), nullptr);
  env.stepSeconds(0.2);
  EXPECT_EQ(layer->getTile()->position(), tileAt(7));
  GameReadyPopup* ready = map->getUiLayer()->getReadyPopup();
  ASSERT_NE(ready, nullptr);
  EXPECT_TRUE(ready->isShown());
  EXPECT_EQ(ready->getStageNumber(), 8);
  EXPECT_EQ(eng::testkit::audioCalls("Sound/game_se_button_001.mp3"), 1);
}

// Index 159 is the last stage and there is no point after it. A walk to index 160 would leave the
// table, so the avatar has to stay where it is even when the map is told to go on.
TEST_F(MapScrollLayerTest, WithEveryStageClearedTheAvatarStandsOnTheLastAndNeverWalks) {
  clearStages(160);
  open();
  EXPECT_EQ(layer->getTile()->position(), tileAt(159));
  map->setReadyScene(-1);
  env.stepSeconds(1);
  EXPECT_EQ(layer->getTile()->position(), tileAt(159));
  EXPECT_FLOAT_EQ(offset(), kH - MapScrollLayer::kMapHeight);  // the top of the map
  // The last gate is never tappable.
  EXPECT_FALSE(layer->getKeyButton(7)->isEnabled());
  EXPECT_FALSE(layer->getKeyButton(7)->getFinger()->isVisible());
}

// Three band sprites are reused for the whole map. The expected numbers follow from the height at
// the screen's bottom: the first band is that height divided by 1000, rounded down, the next two
// follow it, and no band goes below 1. A height of 1500 gives 1, 2, 3, while 500 would give 0, 1,
// 2 and becomes 1, 1, 2.
TEST_F(MapScrollLayerTest, TheBackgroundHoldsThreeBandsAroundTheScreensBottom) {
  open();
  const struct {
    float bottom;  // map height at the screen's bottom edge
    int bands[3];
  } cases[] = {{1500, {1, 2, 3}},
               {MapScrollLayer::kMapHeight - kH, {14, 15, 16}},
               {500, {1, 1, 2}},
               {0, {1, 1, 2}},
               {9999, {9, 10, 11}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bottom);
    // The offset is the negated map height, because the content moves down as the view climbs.
    layer->setContentOffset(eng::Vec2(0, -c.bottom));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(layer->getBand(i)->tag(), c.bands[i]);
      // Band n starts at 1000 * n - 900, so band 1 lies at 100 and band 16 at 15100.
      EXPECT_EQ(layer->getBand(i)->position().y, 1000.0f * c.bands[i] - 900);
    }
  }
  // Band 16 ends past the map's top, and every band reaches the next one on a 1136-high screen.
  int top[3];
  // Calls the calculation directly with the offset a 1136-high screen has at the top, since the
  // layer in this test is 960 high.
  MapScrollLayer::bandsFor(-14064, top);
  EXPECT_EQ(top[2], 16);
}

TEST_F(MapScrollLayerTest, AGameModeSwitchRedrawsTheButtonsForTheOtherModesRecords) {
  clearStages(3);  // in mode 0
  open();
  EXPECT_EQ(layer->getStageButton(4)->isActive(), true);
  // The mode changes in the stored data first and the map is told afterwards. In the opposite
  // order the buttons would be redrawn from the records of mode 0.
  UserData::getInstance()->setgamemode(1);
  map->onChangeGameMode();
  EXPECT_FALSE(layer->getStageButton(2)->isActive());
  EXPECT_EQ(layer->getStageButton(1)->getGrade(), 0);
  auto* base = dynamic_cast<eng::Sprite*>(layer->getStageButton(1)->normalImage());
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->frameName(), "game_map_ui_stage_001.png");
  // Stage 100 would normally be culled this far down the map. It is visible here because the view
  // travels back to stage 1 and buttons must not be missing on the way; after 0.6 seconds the
  // offset is 0 again.
  EXPECT_TRUE(layer->getStageButton(100)->isVisible());  // all shown for the scroll
  env.stepSeconds(0.6);
  EXPECT_EQ(layer->getTile()->position(), tileAt(0));
  EXPECT_EQ(offset(), 0);
}

TEST_F(MapScrollLayerTest, StageButtonsShowGradeCrownAndTheirLock) {
  open();
  StageMenuItemSprite* button = layer->getStageButton(5);
  // Grades 1 to 3 light that many stars from the left. Grade 4 lights none, the same as grade 0,
  // so the star count must not be taken as "grade or more".
  const struct {
    int grade;
    bool stars[3];
  } grades[] = {{0, {false, false, false}},
                {1, {true, false, false}},
                {2, {true, true, false}},
                {3, {true, true, true}},
                {4, {false, false, false}}};
  for (const auto& g : grades) {
    button->setGrade(g.grade);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(button->getStar(i)->isVisible(), g.stars[i]) << g.grade << " " << i;
  }
  // A crowned stage that is locked shows the crown's own lock in place of the plain one.
  // Activating it hides both locks and leaves the crown.
  button->setCrown(true);
  button->setActive(false);
  EXPECT_TRUE(button->getCrownLockImage()->isVisible());
  EXPECT_FALSE(button->getLockImage()->isVisible());
  button->setActive(true);
  EXPECT_FALSE(button->getCrownLockImage()->isVisible());
  EXPECT_FALSE(button->getLockImage()->isVisible());
  EXPECT_TRUE(button->getCrownImage()->isVisible());
}

TEST_F(MapScrollLayerTest, AStageWithoutATableRowWearsNoCrownAndTheMapStillOpens) {
  // The search paths are emptied and the small table written before open(), so the map is built
  // from this table. It holds a single row, for stage 1, which leaves 160 - 1 = 159 stages to be
  // logged.
  eng::FileUtils::instance().setSearchPaths({});
  env.writeResource("Data/data_stage.json", "[[1, 1, 2, 1, 0, 0, 0, 1]]");
  open();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(env.logCount("has no row in the stage table; no crown"), 159);
  EXPECT_FALSE(layer->getStageButton(2)->isCrown());
}

TEST_F(MapScrollLayerTest, RingsTurnOnceHoweverOftenTheGatesAreRefreshed) {
  UserData::getInstance()->setKeyCount(2, 1);
  open();
  // Opening the map has already set the rings turning. Four more refreshes would leave five
  // actions on each ring, and a ring turning five times too fast, if a refresh added an action
  // without checking for a running one.
  for (int i = 0; i < 4; ++i) layer->updateKeyState();
  KeyMenuItemSprite* gate = layer->getKeyButton(2);
  for (int r = 0; r < 3; ++r) {
    EXPECT_TRUE(gate->getRing(r)->isVisible());
    EXPECT_EQ(gate->getRing(r)->numberOfRunningActions(), 1u) << r;
  }
  // Ring 3 turns 360 degrees a second, not faster.
  const float start = gate->getRing(2)->rotation();
  // A quarter of a second at 360 degrees a second is 90 degrees. The tolerance of 1 absorbs the
  // rounding of frame steps.
  env.stepSeconds(0.25);
  EXPECT_NEAR(gate->getRing(2)->rotation() - start, 90, 1);
}

TEST_F(MapScrollLayerTest, TheAvatarShowsThePhotoOrTheDefaultForAFileThatIsNoImage) {
  const std::string photo = eng::FileUtils::instance().writablePath() + StageTile::kPhotoFile;
  {
    // The bytes begin with a genuine PNG signature, so a check of the file's first bytes would
    // accept them and the failure comes in decoding. The inner scope closes the stream, which puts
    // the data on disk before the map looks for the photo.
    std::ofstream out(photo, std::ios::binary);
    out << "\x89PNG\r\n\x1a\n this is not an image";
  }
  open();
  EXPECT_EQ(layer->getTile()->getPhoto()->frameName(), StageTile::kDefaultPhoto);
  EXPECT_FLOAT_EQ(layer->getTile()->getPhoto()->scaleX(), 42.0f / 51.0f);
  EXPECT_GE(env.logCount("is not an image"), 1);
}

// Each ambient animation belongs to a range of heights. Moving the view out of the range stops the
// action and puts the node back at its start, so that it does not resume from a half-finished
// pose.
TEST_F(MapScrollLayerTest, AmbientAnimationsRunOnlyInTheirBands) {
  open();
  EXPECT_NE(layer->getWindmill()->getActionByTag(MapScrollLayer::kTagWindmill), nullptr);
  layer->setContentOffset(eng::Vec2(0, -1200));
  EXPECT_EQ(layer->getWindmill()->getActionByTag(MapScrollLayer::kTagWindmill), nullptr);
  layer->setContentOffset(eng::Vec2(0, -800));
  EXPECT_NE(layer->getGull(0)->getActionByTag(MapScrollLayer::kTagGull), nullptr);
  // No frame has been stepped since the gull's action started, so this is still its resting place.
  // The later check at -700 needs exactly this value.
  const eng::Vec2 home = layer->getGull(0)->position();
  env.stepSeconds(1);
  EXPECT_NE(layer->getGull(0)->position(), home);
  layer->setContentOffset(eng::Vec2(0, -700));
  EXPECT_EQ(layer->getGull(0)->position(), home);
  EXPECT_EQ(layer->getGull(0)->numberOfRunningActions(), 0u);
  // The orange swings again from 0 degrees, the balloon floats again from 12956.
  layer->setContentOffset(eng::Vec2(0, -9000));
  env.stepSeconds(1);
  EXPECT_GT(layer->getOrange()->rotation(), 0);
  layer->setContentOffset(eng::Vec2(0, -7000));
  layer->setContentOffset(eng::Vec2(0, -9000));
  EXPECT_EQ(layer->getOrange()->rotation(), 0);
  layer->setContentOffset(eng::Vec2(0, -12000));
  EXPECT_EQ(layer->getBalloon()->positionY(), 12956);
  // The snow band shows nothing.
  layer->setContentOffset(eng::Vec2(0, -5500));
  ASSERT_NE(layer->getSnowBatch(), nullptr);
  EXPECT_FALSE(layer->getSnowBatch()->isVisible());
}

TEST_F(MapScrollLayerTest, ADragThatStartsOnAStageButtonScrollsTheMapAndATapOpensTheStage) {
  clearStages(20);
  open();
  StageMenuItemSprite* button = layer->getStageButton(19);
  ASSERT_TRUE(button->isVisible());
  // A point inside the button, turned into screen coordinates because touches are given in those.
  // It is worked out again after the drag, since the button has moved with the map.
  const eng::Vec2 on = button->convertToWorldSpace({37, 35});
  const float before = offset();
  env.touchBegan(on);
  // The finger moves 120 down in two steps, which takes the offset from -721 to -841. The touch
  // began on a button, so the test also makes sure that the drag cancels the tap and no popup
  // opens.
  env.touchMoved(on + eng::Vec2(0, -60));
  env.touchMoved(on + eng::Vec2(0, -120));
  env.touchMoved(on + eng::Vec2(0, -120));  // held still before the release: no coasting
  env.touchEnded(on + eng::Vec2(0, -120));
  EXPECT_FLOAT_EQ(offset(), before - 120);
  EXPECT_EQ(map->getUiLayer()->getReadyPopup(), nullptr);
  env.stepSeconds(2);
  const eng::Vec2 now = button->convertToWorldSpace({37, 35});
  env.tap(now);
  GameReadyPopup* ready = map->getUiLayer()->getReadyPopup();
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ready->getStageNumber(), 19);
}

// The pieces are spread evenly: the step is the height divided by the number of rows, for example
// 2200 / 5 = 440. A height of zero or less must give no pieces and no division by zero rows.
TEST_F(MapScrollLayerTest, FogPiecesByHeight) {
  const struct {
    float height;
    std::size_t rows;
    float step;
  } cases[] = {{900, 4, 225}, {1800, 5, 360}, {2200, 5, 440}, {0, 0, 0}, {-5, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    eng::Ptr<StageFog> fog(StageFog::create());
    fog->setHeigth(c.height);
    ASSERT_EQ(fog->getLeftPieces()->count(), 2 * c.rows);
    ASSERT_EQ(fog->getRightPieces()->count(), 2 * c.rows);
    if (c.rows) {
      // Every row adds two pieces to each side, so index 2 is the first piece of the second row.
      // For height 2200 it lies at 440 - 50 = 390 on the left and 440 + 100 = 540 on the right.
      // Without rows there is no such piece, hence the condition.
      EXPECT_EQ(fog->getLeftPieces()->atAs<eng::Node>(2)->positionY(), c.step - 50);
      EXPECT_EQ(fog->getRightPieces()->atAs<eng::Node>(2)->positionY(), c.step + 100);
    }
  }
}

}  // namespace
}  // namespace tw
