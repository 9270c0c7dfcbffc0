/*
 * Checks the placing and breathing of menu item sprites, the width limit of the bitmap font label,
 * and which heart button the heart clock reports to. Items are built from a frame of a chosen
 * size, so expected positions follow from half its width and height. Labels use a small font
 * written to the resources, whose single glyph is 10 wide, so a text's width is ten times its
 * length. The heart tests hold the buttons in Ptrs to decide when each one goes.
 */
#include "UI/MyMenuItemSprite.h"

#include <gtest/gtest.h>

#include "Network/ManagerHeart.h"
#include "UI/HeartMenuItemSprite.h"
#include "UI/MailMenuItemSprite.h"
#include "UI/MyLabelBMFont.h"
#include "eng/actions/actions.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/testkit/recorders.h"
#include "support/engine_test.h"

namespace {

// The name is shared by all calls, so the frame is added again right before the sprite is made,
// and each sprite gets the size asked for.
eng::Sprite* image(float w, float h) {
  eng::testkit::addFrame("item.png", w, h);
  return eng::Sprite::createWithSpriteFrameName("item.png");
}

class MyMenuItemSpriteTest : public tw::EngineTest {};

TEST_F(MyMenuItemSpriteTest, PositionCenterPutsTheLowerLeftCornerOnThePoint) {
  MyMenuItemSprite* item = MyMenuItemSprite::create(image(180, 90), nullptr, nullptr);
  // The item's position is its centre, so half the size is added to the point: 126 + 180 / 2 = 216
  // and 350 + 90 / 2 = 395.
  item->setPositionCenter({126, 350});
  EXPECT_EQ(item->position(), eng::Vec2(216, 395));
  EXPECT_EQ(item->boundingBox().origin, eng::Vec2(126, 350));
  HeartMenuItemSprite* heart = HeartMenuItemSprite::create(image(80, 60), nullptr, nullptr);
  heart->setPositionCenter({100, 200});
  EXPECT_EQ(heart->position(), eng::Vec2(140, 230));
  MailMenuItemSprite* mail = MailMenuItemSprite::create(image(80, 60), nullptr, nullptr);
  mail->setPositionCenter({100, 200});
  EXPECT_EQ(mail->position(), eng::Vec2(140, 230));
}

TEST_F(MyMenuItemSpriteTest, BreathingSqueezesInTurnAndStoppingLeavesScaleOne) {
  eng::Scene* scene = eng::Scene::create();
  MyMenuItemSprite* item = MyMenuItemSprite::create(image(180, 90), nullptr, nullptr);
  scene->addChild(item);
  env.runScene(scene);
  item->setAni(true);
  // The width swells to 1.1 in the first 0.4 s; in the next 0.4 s it returns to 1 while the height
  // swells.
  env.stepSeconds(0.4);
  EXPECT_NEAR(item->scaleX(), 1.1f, 1e-3f);
  EXPECT_NEAR(item->scaleY(), 1.0f, 1e-3f);
  env.stepSeconds(0.4);
  EXPECT_NEAR(item->scaleX(), 1.0f, 1e-3f);
  EXPECT_NEAR(item->scaleY(), 1.1f, 1e-3f);
  // Four seconds later there is still exactly one action, so the breathing goes on by itself and
  // does not pile up.
  env.stepSeconds(0.8 * 5);
  EXPECT_EQ(item->numberOfRunningActions(), 1u);
  // A move with nearly five seconds left to run: setAni(false) ends it too, as the count of 0
  // shows, so an item loses its other actions when its breathing is stopped.
  item->runAction(eng::MoveBy::create(5, {100, 0}));
  env.stepSeconds(0.2);
  item->setAni(false);
  EXPECT_EQ(item->numberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(item->scaleX(), 1.0f);
  EXPECT_FLOAT_EQ(item->scaleY(), 1.0f);
}

// One glyph, '0', 10 wide.
constexpr const char* kZeros =
    "info face=\"Zeros\" size=20\n"
    "common lineHeight=20 base=16 scaleW=16 scaleH=16 pages=1\n"
    "page id=0 file=\"zeros.png\"\n"
    "chars count=1\n"
    "char id=48 x=0 y=0 width=10 height=16 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n";

class MyLabelBMFontTest : public tw::EngineTest {
 protected:
  void SetUp() override { env.writeResource("fonts/zeros.fnt", kZeros); }
};

TEST_F(MyLabelBMFontTest, AWidthLimitShrinksLongTextsAndLetsShortOnesGrowBack) {
  MyLabelBMFont* label = MyLabelBMFont::create("", "fonts/zeros.fnt");
  ASSERT_NE(label, nullptr);
  label->autoResizeWidth(200);
  // 25 zeros are 250 wide, so the label is scaled by 200 / 250 = 0.8; contentSize still gives the
  // unscaled width. The 15 zeros below are 150 wide and fit, so the scale returns to 1.
  label->setString(std::string(25, '0').c_str());
  EXPECT_FLOAT_EQ(label->contentSize().width, 250);
  EXPECT_FLOAT_EQ(label->scaleX(), 0.8f);
  label->setString(std::string(15, '0').c_str());
  EXPECT_FLOAT_EQ(label->scaleX(), 1.0f);
}

TEST_F(MyLabelBMFontTest, WithoutALimitTheScaleIsNeverTouched) {
  // Both a negative limit and zero mean no limit: even a text 400 wide leaves the caller's own
  // scale of 0.5 alone.
  for (float limit : {-1.0f, 0.0f}) {
    MyLabelBMFont* label = MyLabelBMFont::create("0", "fonts/zeros.fnt", -1, eng::TextHAlignment::Center);
    ASSERT_NE(label, nullptr);
    label->setScaleX(0.5f);
    label->autoResizeWidth(limit);
    label->setString(std::string(40, '0').c_str());
    EXPECT_FLOAT_EQ(label->scaleX(), 0.5f) << limit;
  }
}

TEST_F(MyLabelBMFontTest, AMissingFontGivesNoLabel) {
  EXPECT_EQ(MyLabelBMFont::create("0", "fonts/none.fnt"), nullptr);
  // Unlike a font file that cannot be found, no font at all still gives a label, but one that
  // drops the text it is given.
  MyLabelBMFont* empty = MyLabelBMFont::create();
  ASSERT_NE(empty, nullptr);
  empty->setString("0");  // no font to lay it out in: nothing happens
  EXPECT_EQ(empty->text(), "");
}

class HeartMenuItemSpriteTest : public tw::EngineTest {};

TEST_F(HeartMenuItemSpriteTest, TheNewestHeartButtonIsTheClocksListenerUntilItGoes) {
  ManagerHeart* heart = ManagerHeart::sharedManagerHeart();
  eng::Ptr<HeartMenuItemSprite> first(HeartMenuItemSprite::create(image(80, 60), nullptr, nullptr));
  // Creating a button registers it with the clock, and the next one created takes its place.
  EXPECT_EQ(heart->getDelegate(), first->asHeartDelegate());
  eng::Ptr<HeartMenuItemSprite> second(HeartMenuItemSprite::create(image(80, 60), nullptr, nullptr));
  EXPECT_EQ(heart->getDelegate(), second->asHeartDelegate());
  // Lets the references left from creation go, so that each Ptr is the last owner and its reset
  // destroys the button.
  env.stepFrames(1);
  first.reset();  // the older button goes: the newer one stays registered
  EXPECT_EQ(heart->getDelegate(), second->asHeartDelegate());
  second.reset();
  // The clock must not keep a pointer to a destroyed button, so the registered one clears itself
  // when it goes.
  EXPECT_EQ(heart->getDelegate(), nullptr);
}

}  // namespace
