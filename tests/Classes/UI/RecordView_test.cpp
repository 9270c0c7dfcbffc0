/*
 * Drives the record panel in a running scene: a test picks the stage, with or without the score of
 * a game just played, opens the panel and then taps its tabs. The best score comes from the
 * UserData singleton, and the game score from the second argument of setSatgeNo. Opening selects
 * the first tab, and a tap on the second swaps which of the two score labels is visible. A second
 * fixture leaves out the project resources to show that the panel also works without a scroll bar.
 */
#include "UI/RecordView.h"

#include <gtest/gtest.h>

#include "Classes/UI/UiTables.h"
#include "Data/UserData.h"
#include "UI/ScrollBar.h"
#include "UI/SpriteToggle.h"
#include "eng/nine_slice_sprite.h"
#include "eng/scene.h"
#include "eng/testkit/recorders.h"
#include "eng/text_label.h"
#include "support/engine_test.h"

namespace {

class RecordViewTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    // The project resources let the panel build its scroll bar; the fixture at the end of the file
    // skips this call and gets none.
    env.useProjectResources();
    tw::ui::writeStrings(env, {{155, "No record yet"}});
    eng::testkit::addArtFrames("frames-ui.txt");
    view = RecordView::create();
    ASSERT_NE(view, nullptr);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(view);
    // The scene has to be running before a test taps, since touches are delivered to the nodes in
    // it.
    env.runScene(scene);
  }
  // The point (52, 26) is in the tab's own space, so it must be converted before it can be used as
  // a tap position.
  eng::Vec2 centreOf(SpriteToggle* tab) const { return tab->convertToWorldSpace({52, 26}); }

  RecordView* view = nullptr;
};

TEST_F(RecordViewTest, AStageNeverPlayedShowsTheNoRecordTextAndOnlyTheFirstTab) {
  // Leaving out the second argument means that no game was just played, and this is what keeps the
  // second tab hidden.
  view->setSatgeNo(3);
  view->setShow(true);
  EXPECT_EQ(view->getStage(), 3);
  EXPECT_EQ(view->getBestScoreLabel()->text(), "No record yet");
  EXPECT_FLOAT_EQ(view->getBestScoreLabel()->fontSize(), 40);
  EXPECT_TRUE(view->getBestScoreLabel()->isVisible());
  EXPECT_FALSE(view->getSecondTab()->isVisible());
  EXPECT_FALSE(view->getGameScoreLabel()->isVisible());
}

TEST_F(RecordViewTest, ABestScoreShowsGroupedAtSize90WhateverTheLabelShowedBefore) {
  view->setSatgeNo(3, 0);  // no record: size 40
  // Stored scores are indexed from zero while the view counts stages from one, so index 2 is read
  // for stage 3.
  UserData::getInstance()->setStageScore(2, 1234567);
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass gives a game score of 12, far below the record, and the second gives none.
    // Both must show the stored best score at size 90, so neither the game score nor the size 40
    // set earlier may leak into the label.
    if (pass == 0) {
      view->setSatgeNo(3, 12);
    } else {
      view->setSatgeNo(3);
    }
    EXPECT_EQ(view->getBestScoreLabel()->text(), "1,234,567") << pass;
    EXPECT_FLOAT_EQ(view->getBestScoreLabel()->fontSize(), 90) << pass;
  }
}

TEST_F(RecordViewTest, AFirstGameWithoutARecordShowsTheTextAndAZeroScore) {
  // A score of 0 is a played game, unlike an omitted score: the second tab appears and its label
  // reads "0".
  view->setSatgeNo(1, 0);
  view->setShow(true);
  EXPECT_EQ(view->getBestScoreLabel()->text(), "No record yet");
  EXPECT_EQ(view->getGameScoreLabel()->text(), "0");
  EXPECT_TRUE(view->getSecondTab()->isVisible());
  env.tap(centreOf(view->getSecondTab()));
  EXPECT_TRUE(view->getGameScoreLabel()->isVisible());
  EXPECT_FALSE(view->getBestScoreLabel()->isVisible());
  EXPECT_EQ(eng::testkit::audio().calls(),
            (std::vector<std::string>{"playEffect Sound/game_se_button_001.mp3 loop=0 -> 1"}));
}

TEST_F(RecordViewTest, TheSelectedTabIsTheUntoggledDisabledOne) {
  view->setSatgeNo(1, 5000);
  view->setShow(true);
  // The toggled picture marks the tab that is not selected. The selected one is also disabled, so
  // tapping it again neither plays a sound nor switches anything.
  EXPECT_FALSE(view->getFirstTab()->getIsToggled());
  EXPECT_FALSE(view->getFirstTab()->getIsEnabled());
  EXPECT_TRUE(view->getSecondTab()->getIsToggled());
  env.tap(centreOf(view->getFirstTab()));  // disabled: nothing
  EXPECT_TRUE(eng::testkit::audio().calls().empty());
  env.tap(centreOf(view->getSecondTab()));
  EXPECT_EQ(view->getGameScoreLabel()->text(), "5,000");
  EXPECT_TRUE(view->getFirstTab()->getIsToggled());
  EXPECT_TRUE(view->getFirstTab()->getIsEnabled());
  EXPECT_FALSE(view->getSecondTab()->getIsToggled());
  EXPECT_FALSE(view->getSecondTab()->getIsEnabled());
  view->setShow(true);  // opening again: the best score, without a sound
  EXPECT_TRUE(view->getBestScoreLabel()->isVisible());
  EXPECT_FALSE(view->getGameScoreLabel()->isVisible());
  EXPECT_FALSE(view->getFirstTab()->getIsToggled());
  // The count is still the one sound from the tap on the second tab, which shows that reopening
  // resets the tabs without going through the tap path.
  EXPECT_EQ(eng::testkit::audio().calls().size(), 1u);
}

TEST_F(RecordViewTest, TheRankingTableHasNoCellsAndItsBarStaysAtTheStart) {
  view->setShow(true);
  env.stepSeconds(1.5);
  EXPECT_EQ(view->getTable()->cellCount(), 0u);
  EXPECT_TRUE(view->getTable()->cellsInUse().empty());
  ScrollBar* bar = view->getScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->parent(), view);
  // With no cells there is nothing to scroll, so the bar exists as a child of the view but stays
  // hidden.
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FLOAT_EQ(bar->getBar()->positionX(), 0);
  view->setShow(false);
  EXPECT_EQ(view->getTable()->cellCount(), 0u);
}

TEST_F(RecordViewTest, TheBoxesTabsTableAndLabelsSitWhereTheLayoutPutsThem) {
  // Lower-left corners are compared instead of positions, so the check doesn't depend on the
  // anchor point of the tabs.
  EXPECT_EQ(view->getFirstTab()->boundingBox().origin, eng::Vec2(332, 202));
  EXPECT_EQ(view->getSecondTab()->boundingBox().origin, eng::Vec2(441, 202));
  EXPECT_EQ(view->getTable()->position(), eng::Vec2(101, 44));
  EXPECT_EQ(view->getTable()->viewSize(), eng::Size(443, 142));
  // Both labels occupy the same rectangle, which works because the tabs show one of them at a
  // time.
  for (eng::TextLabel* label : {view->getBestScoreLabel(), view->getGameScoreLabel()}) {
    EXPECT_EQ(label->position(), eng::Vec2(320, 50));
    EXPECT_EQ(label->dimensions(), eng::Size(500, 150));
  }
  EXPECT_EQ(view->getShowTouchPriority(), -149);
}

}  // namespace

namespace {

class RecordViewWithoutBarImageTest : public tw::EngineTest {};

TEST_F(RecordViewWithoutBarImageTest, AViewWhoseBarCannotBeMadeWorksWithoutIt) {
  tw::ui::writeStrings(env, {{155, "No record yet"}});
  eng::testkit::addArtFrames("frames-ui.txt");
  RecordView* view = RecordView::create();
  ASSERT_NE(view, nullptr);
  // A missing bar is a normal state: creation still succeeds, no child carries the bar's tag, and
  // setting a stage, opening and closing must all cope with the null pointer.
  EXPECT_EQ(view->getScrollBar(), nullptr);
  EXPECT_EQ(view->getChildByTag(ScrollBar::kTag), nullptr);
  view->setSatgeNo(1);
  view->setShow(true);
  view->setShow(false);
  EXPECT_EQ(view->getBestScoreLabel()->text(), "No record yet");
}

}  // namespace
