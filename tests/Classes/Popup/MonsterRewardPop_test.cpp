// The kill reward popup's states: counting each 0.45 s, ready, paying a step a frame, removed.
#include "Popup/MonsterRewardPop.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/Popup/popup_fixture.h"
#include "Data/killRewardData.h"
#include "UI/MonsterBookView.h"
#include "UI/MyMenuItemSprite.h"
#include "eng/object_array.h"
#include "eng/text_label.h"
#include "eng/widgets/scroll_view.h"

namespace {

class MonsterRewardPopTest : public tw::PopupTest {
 protected:
  void queue(const std::vector<int>& coins) {
    for (std::size_t i = 0; i < coins.size(); ++i) {
      eng::Ptr<killRewardData> reward(new killRewardData());
      reward->release();
      reward->monsterNo = static_cast<int>(i) + 1;
      reward->coins = coins[i];
      user()->getMonsterKillReward()->add(reward.get());
    }
  }
  // The popup as the map opens it, held so that its removal can be seen.
  MonsterRewardPop* opened() {
    popup = MonsterRewardPop::create();
    root->addChild(popup.get(), MonsterRewardPop::kZOrder);
    popup->setShow(true);
    return popup.get();
  }
  // Frames of payment until the popup is gone (bounded).
  int payUntilRemoved() {
    int frames = 0;
    while (popup->parent() && frames < 1000) {
      env.stepFrames(1);
      ++frames;
    }
    return frames;
  }

  eng::Ptr<MonsterRewardPop> popup;
};

TEST_F(MonsterRewardPopTest, OneRewardIsCountedThenPaidInFiftyStepsAndThePopupRemovesItself) {
  queue({300});
  const int coins = user()->getcoin();
  MonsterRewardPop* p = opened();
  EXPECT_FALSE(p->getAcceptButton()->isEnabled());
  env.stepSeconds(0.43);
  EXPECT_EQ(p->getCounterLabel()->text(), "0");
  env.stepSeconds(0.04);
  EXPECT_EQ(p->getCounterLabel()->text(), "300");
  EXPECT_EQ(user()->getMonsterKillReward()->count(), 0u);
  EXPECT_FALSE(p->getAcceptButton()->isEnabled());
  env.stepSeconds(0.45);
  EXPECT_TRUE(p->getAcceptButton()->isEnabled());
  EXPECT_EQ(p->getStep(), 6);
  env.stepSeconds(2);  // nothing is paid before the button
  EXPECT_EQ(user()->getcoin(), coins);
  tapNode(p->getAcceptButton());
  EXPECT_TRUE(p->isAccepted());
  env.stepFrames(25);
  EXPECT_EQ(user()->getcoin(), coins + 150);
  EXPECT_EQ(p->getCounterLabel()->text(), "300");  // the count stays shown while it is paid
  EXPECT_EQ(payUntilRemoved(), 26);
  EXPECT_EQ(user()->getcoin(), coins + 300);
  EXPECT_EQ(p->childCount(), 0u);
}

TEST_F(MonsterRewardPopTest, PaymentsEndWithTheSumExactlyWhateverTheStepLeaves) {
  const struct {
    std::vector<int> rewards;
    int step;
    int frames;  // paying frames until the popup is gone, removal included
  } cases[] = {
      {{30}, 30, 2},       // below 50: one step of the whole
      {{100, 49}, 2, 77},  // 74 steps leave 1, the 75th leaves -1, the 76th takes 1 back
      {{}, 0, 1},          // nothing pending: the button at the first tick, removed at once
      {{12345, 1}, 246, 53},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    int sum = 0;
    for (int r : c.rewards) sum += r;
    queue(c.rewards);
    const int coins = user()->getcoin();
    MonsterRewardPop* p = opened();
    env.stepSeconds(0.45 * static_cast<double>(c.rewards.size() + 1) + 0.02);
    ASSERT_TRUE(p->getAcceptButton()->isEnabled());
    EXPECT_EQ(p->getStep(), c.step);
    if (!c.rewards.empty()) {
      EXPECT_EQ(p->getCounterLabel()->text(), std::to_string(sum));  // no commas
    }
    tapNode(p->getAcceptButton());
    EXPECT_EQ(payUntilRemoved(), c.frames);
    EXPECT_EQ(user()->getcoin(), coins + sum);
  }
}

TEST_F(MonsterRewardPopTest, TenRewardsMakeTenCellsFourToARowAndOnlyTheFirstEightLieInTheView) {
  queue(std::vector<int>(10, 10));
  MonsterRewardPop* p = opened();
  ASSERT_EQ(p->getCells()->count(), 10u);
  env.stepSeconds(6);  // every cell has popped in
  eng::ScrollView* view = p->getScrollView();
  const eng::Rect window(view->convertToWorldSpace({0, 0}), view->viewSize());
  for (std::size_t i = 0; i < 10; ++i) {
    auto* cell = p->getCells()->atAs<MonsterBookView>(i);
    EXPECT_EQ(cell->getMonsterNumber(), static_cast<int>(i) + 1);
    EXPECT_FLOAT_EQ(cell->scale(), 0.6f);
    const eng::Vec2 corner = cell->convertToWorldSpace({0, 0});
    const eng::Vec2 origin = view->convertToWorldSpace({0, 0});
    // 97.2 across and 121.2 down from the next, the first row on top.
    EXPECT_NEAR(corner.x - origin.x, 97.2 * static_cast<double>(i % 4), 1e-3) << i;
    EXPECT_NEAR(corner.y - origin.y, 121.2 * (1 - static_cast<double>(i / 4)), 1e-3) << i;
    EXPECT_EQ(window.containsPoint(corner), i < 8) << i;
  }
  env.stepSeconds(0.45 * 11);
  EXPECT_EQ(p->getCounterLabel()->text(), "100");
}

}  // namespace
