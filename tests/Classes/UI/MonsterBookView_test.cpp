/*
 * Checks a monster book cell, which looks locked until the user data holds a kill of its monster
 * and then shows the picture, kill count and reward. The fixture writes the string and monster
 * tables and registers picture frames before it creates the cell and runs it in a scene. Tests set
 * kills in the user data first, then call setMonsterData, or setUpdata to read the count again for
 * the same monster.
 */
#include "UI/MonsterBookView.h"

#include <gtest/gtest.h>

#include "Classes/UI/UiTables.h"
#include "Data/UserData.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/testkit/recorders.h"
#include "eng/text_label.h"
#include "support/engine_test.h"

namespace {

class MonsterBookViewTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    tw::ui::writeStrings(env, {{82, "Kills: %d"}});
    tw::ui::writeMonsters(env);
    eng::testkit::addArtFrames("frames-ui.txt");
    // Twice the 150 that a class four picture may stand high, so the expected scale is 150 / 300 =
    // 0.5.
    eng::testkit::addFrame("mon_10_001.png", 200, 300);
    eng::testkit::addFrame("mon_43_001.png", 90, 80);
    eng::testkit::addFrame("mon_7_001.png", 90, 80);
    cell = MonsterBookView::create();
    ASSERT_NE(cell, nullptr);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(cell);
    env.runScene(scene);
  }
  // The locked look: the placeholder picture, a count of zero and a reward that is not given away.
  void expectLocked() {
    EXPECT_EQ(cell->getPicture()->frameName(), "UI_dic_box_003.png");
    EXPECT_EQ(cell->getKillLabel()->text(), "Kills: 0");
    EXPECT_EQ(cell->getRewardLabel()->text(), "+???");
  }

  MonsterBookView* cell = nullptr;
};

TEST_F(MonsterBookViewTest, ANewCellIsLockedAndLaidOutFromItsCorner) {
  expectLocked();
  EXPECT_EQ(cell->getMonsterNumber(), -1);
  EXPECT_EQ(cell->getPicture()->position(), eng::Vec2(68, 122));
  EXPECT_EQ(cell->getKillLabel()->position(), eng::Vec2(12, 15));
  EXPECT_EQ(cell->getRewardLabel()->position(), eng::Vec2(32, 34));
  cell->setUpdata();  // never given a monster: nothing changes
  expectLocked();
}

TEST_F(MonsterBookViewTest, AKilledMonsterUnlocksWithPictureCountAndReward) {
  UserData::getInstance()->setKillMonster(7, 3);
  cell->setMonsterData(7);
  EXPECT_EQ(cell->getPicture()->frameName(), "mon_7_001.png");
  EXPECT_FLOAT_EQ(cell->getPicture()->scale(), 1.0f);
  EXPECT_EQ(cell->getKillLabel()->text(), "Kills: 3");
  EXPECT_EQ(cell->getRewardLabel()->text(), "+70");
}

TEST_F(MonsterBookViewTest, Monster43AlsoCountsTheKillsOfMonster55) {
  // Monster 43 has no kills of its own here, so the 2 on the label comes wholly from monster 55.
  UserData::getInstance()->setKillMonster(55, 2);
  cell->setMonsterData(43);
  EXPECT_EQ(cell->getKillLabel()->text(), "Kills: 2");
  EXPECT_EQ(cell->getPicture()->frameName(), "mon_43_001.png");
}

TEST_F(MonsterBookViewTest, AClassFourPictureStandsOneHundredFiftyHigh) {
  UserData::getInstance()->setKillMonster(10, 1);
  cell->setMonsterData(10);
  EXPECT_FLOAT_EQ(cell->getPicture()->scale(), 0.5f);
}

TEST_F(MonsterBookViewTest, NoKillsKeepTheCellAsItWas) {
  cell->setMonsterData(7);
  expectLocked();
  // New kills do not reach the cell by themselves; it shows them once setUpdata reads the count
  // again.
  UserData::getInstance()->setKillMonster(7, 4);
  cell->setUpdata();
  EXPECT_EQ(cell->getKillLabel()->text(), "Kills: 4");
  // A count of zero changes nothing on the cell, whether it is still locked or already open, so
  // the 4 stays.
  UserData::getInstance()->setKillMonster(7, 0);
  cell->setUpdata();
  EXPECT_EQ(cell->getKillLabel()->text(), "Kills: 4");  // never locked again
}

TEST_F(MonsterBookViewTest, AMissingPictureKeepsThePlaceholder) {
  // Only the picture depends on the frame; the count and the reward are unlocked all the same.
  UserData::getInstance()->setKillMonster(8, 5);  // no frame "mon_8_001.png"
  cell->setMonsterData(8);
  EXPECT_EQ(cell->getPicture()->frameName(), "UI_dic_box_003.png");
  EXPECT_EQ(cell->getKillLabel()->text(), "Kills: 5");
  EXPECT_EQ(cell->getRewardLabel()->text(), "+80");
}

TEST_F(MonsterBookViewTest, ThePopInWaitsThenGrowsAndSettles) {
  cell->setAction(0.5f);
  EXPECT_FLOAT_EQ(cell->scale(), 0.0f);
  // The wait of 0.5 s passes at scale 0, then the cell grows to 0.7 in 0.25 s and settles at 0.6
  // in another 0.1 s. The tolerances allow for a frame falling on either side of a phase's end.
  env.stepSeconds(0.5);
  EXPECT_NEAR(cell->scale(), 0.0f, 0.05f);
  env.stepSeconds(0.25);
  EXPECT_NEAR(cell->scale(), 0.7f, 0.03f);
  env.stepSeconds(0.1);
  EXPECT_FLOAT_EQ(cell->scale(), 0.6f);
}

TEST_F(MonsterBookViewTest, TheCellLogsItsEnd) {
  cell->removeFromParent(true);
  env.stepFrames(1);
  EXPECT_EQ(env.logCount("~MonsterBookView"), 1);
}

class MonsterBookViewTableTest : public tw::EngineTest {};

TEST_F(MonsterBookViewTableTest, AKillTextThatIsNotAOneIntegerFormatIsShownAsItStands) {
  // With one integer as argument, a printf-style call would take it for a string pointer at %s and
  // for an address to write to at %n. Such a text must therefore be shown without being formatted.
  tw::ui::writeStrings(env, {{82, "%s kills %n"}});
  tw::ui::writeMonsters(env);
  // Without a kill the cell would stay locked and never get as far as this text.
  UserData::getInstance()->setKillMonster(7, 5);
  MonsterBookView* cell = MonsterBookView::create();
  cell->setMonsterData(7);
  EXPECT_EQ(cell->getKillLabel()->text(), "%s kills %n");
}

}  // namespace
