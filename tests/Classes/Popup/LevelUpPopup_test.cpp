#include "Popup/LevelUpPopup.h"

#include <gtest/gtest.h>

#include "Classes/Popup/popup_fixture.h"
#include "Network/ManagerHeart.h"
#include "eng/bitmap_label.h"
#include "eng/sprite.h"

namespace {

class LevelUpPopupTest : public tw::PopupTest {};

TEST_F(LevelUpPopupTest, TheLabelsShowTheLevelAndTheAttackItsLastStepAdded) {
  // The attack table: 10, 13, 20 for levels 1 to 3.
  const struct {
    int level;
    const char* gain;
  } cases[] = {
      {2, "3"}, {3, "7"}, {4, "0"},  // both rows past the table's end read its last row
      {9, "0"}, {1, "0"},            // the row before the table reads its first row
  };
  LevelUpPopup* popup = open(LevelUpPopup::create());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    popup->setLevel(c.level);
    EXPECT_EQ(text(popup->getLevelLabel()), std::to_string(c.level));
    EXPECT_EQ(text(popup->getAttackLabel()), c.gain);
  }
  EXPECT_EQ(setup()->atkData.size(), 3u);  // read only
}

TEST_F(LevelUpPopupTest, ShowingPopsTheImageInWithTheSoundAndOkAppliesTheHeartMaximum) {
  user()->setheart(7);
  ManagerHeart::sharedManagerHeart()->setHeart(7);
  LevelUpPopup* popup = LevelUpPopup::create();
  root->addChild(popup);
  popup->setShow(true);
  EXPECT_FLOAT_EQ(popup->getPoppingImage()->scale(), 0.5f);
  EXPECT_EQ(eng::testkit::audioCalls("game_se_lvup_001.mp3"), 1);
  env.stepSeconds(0.8);
  EXPECT_FLOAT_EQ(popup->getPoppingImage()->scale(), 1.0f);
  // Effects off: OK makes no sound and still closes.
  user()->setisSettingSoundEffect(false);
  const int before = clicks();
  tapNode(eng::testkit::findSpriteByFrameName(popup, "ui_button_lvup_001.png"));
  EXPECT_EQ(clicks(), before);
  EXPECT_FALSE(popup->isShown());
  EXPECT_EQ(ManagerHeart::sharedManagerHeart()->getHeartCount(), 5);  // capped for the clock
}

}  // namespace
