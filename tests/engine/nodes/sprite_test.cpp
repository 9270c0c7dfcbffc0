/*
 * Checks that a sprite takes its size and name from the frame it shows, keeps its state when a
 * frame is missing, and holds its frame independently of the cache. The fixture loads a sheet into
 * the shared frame cache, and the tests then switch sprites between its two frames by name, by
 * pointer or through an animation. The last part runs a scene, because actions advance as the
 * environment steps time.
 */
#include "eng/sprite.h"

#include <gtest/gtest.h>

#include "eng/actions/animate.h"
#include "eng/actions/animation.h"
#include "eng/ptr.h"
#include "eng/scene.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/node_search.h"
#include "image_bytes.h"
#include "sheet_fixtures.h"
#include "support/engine_test.h"

namespace {

using eng::Size;
using eng::Sprite;
using eng::Vec2;

class SpriteTest : public tw::EngineTest {
 protected:
  // Gives coin.png, trimmed but 24 x 24 in full, and star.png, 30 x 10 and stored rotated. The
  // different sizes make a frame change visible in contentSize.
  void SetUp() override {
    env.writeResource("ui.plist", tw::nodes::sheetFormat2("ui.png"));
    env.writeResource("ui.png", tw::nodes::pngBytes(64, 64));
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("ui.plist");
  }
};

TEST_F(SpriteTest, ContentSizeFollowsTheUntrimmedSizeOfTheFrameShown) {
  Sprite* s = Sprite::createWithSpriteFrameName("coin.png");
  EXPECT_EQ(s->contentSize(), Size(24, 24));
  EXPECT_EQ(s->anchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(s->frameName(), "coin.png");
  s->setPosition(100, 100);
  // With the anchor at the centre, the box starts at 100 - 24 * 0.5 = 88 on both axes.
  EXPECT_EQ(s->boundingBox(), eng::Rect(88, 88, 24, 24));

  s->setSpriteFrame("star.png");
  // The star is stored rotated in its texture, but its size is reported upright. The anchor in
  // points follows the new size: half of 30 x 10 is (15, 5).
  EXPECT_EQ(s->contentSize(), Size(30, 10));
  EXPECT_EQ(s->frameName(), "star.png");
  EXPECT_EQ(s->anchorPointInPoints(), Vec2(15, 5));

  s->setSpriteFrame(eng::SpriteFrameCache::instance().frameByName("coin.png"));
  EXPECT_EQ(s->contentSize(), Size(24, 24));
  EXPECT_EQ(s->frameName(), "coin.png");
  EXPECT_TRUE(s->isFrameDisplayed(eng::SpriteFrameCache::instance().frameByName("coin.png")));

  // An unnamed frame of a texture's whole area.
  Sprite* whole = Sprite::create("ui.png");
  EXPECT_EQ(whole->contentSize(), Size(64, 64));
  EXPECT_TRUE(whole->frameName().empty());
  EXPECT_NE(whole->texture(), nullptr);
  EXPECT_TRUE(env.logLines().empty());
}

// Creation never returns null here, so callers can go on using the sprite; it is just empty, with
// size 0 x 0. The second request for the same missing name adds no log line.
TEST_F(SpriteTest, AMissingFrameOrImageGivesAnEmptySpriteAndOneLogLine) {
  Sprite* a = Sprite::createWithSpriteFrameName("ghost.png");
  Sprite* b = Sprite::createWithSpriteFrameName("ghost.png");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->contentSize(), Size(0, 0));
  EXPECT_EQ(a->spriteFrame(), nullptr);
  EXPECT_EQ(env.logCount("ghost.png"), 1);

  Sprite* c = Sprite::create("missing.png");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->contentSize(), Size(0, 0));
  EXPECT_EQ(env.logCount("missing.png"), 1);

  // Setting a missing frame leaves the sprite as it was.
  Sprite* d = Sprite::createWithSpriteFrameName("coin.png");
  d->setSpriteFrame("nothing.png");
  EXPECT_EQ(d->frameName(), "coin.png");
  EXPECT_EQ(d->contentSize(), Size(24, 24));
  EXPECT_EQ(env.logCount("nothing.png"), 1);

  Sprite* e = Sprite::create();
  EXPECT_EQ(e->contentSize(), Size(0, 0));
  EXPECT_EQ(e->anchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(SpriteTest, FlipsAndTheFrameItHoldsOutliveTheCache) {
  eng::Ptr<Sprite> s = Sprite::createWithSpriteFrameName("coin.png");
  s->setFlippedX(true);
  s->setFlippedY(true);
  EXPECT_TRUE(s->isFlippedX());
  EXPECT_TRUE(s->isFlippedY());
  // Empties the cache while the sprite is still alive. The frame survives through the sprite's own
  // reference, so its size can still be read.
  eng::SpriteFrameCache::instance().removeAll();
  ASSERT_NE(s->spriteFrame(), nullptr);
  EXPECT_EQ(s->spriteFrame()->originalSize(), Size(24, 24));
  EXPECT_TRUE(s->isFlippedX());
}

TEST_F(SpriteTest, TheTestKitFindsSpritesByFrameName) {
  eng::Scene* scene = eng::Scene::create();
  Sprite* coin = Sprite::createWithSpriteFrameName("coin.png");
  Sprite* star = Sprite::createWithSpriteFrameName("star.png");
  scene->addChild(coin);
  // The star hangs below the coin and not directly below the scene, so finding it needs a search
  // through all descendants.
  coin->addChild(star);
  env.runScene(scene);
  EXPECT_EQ(eng::testkit::findSpriteByFrameName(scene, "star.png"), star);
  EXPECT_EQ(eng::testkit::findBySpriteFrameName(scene, "coin.png").size(), 1u);
  EXPECT_EQ(eng::testkit::findSpriteByFrameName(scene, "gem.png"), nullptr);
  // The search goes by the frame shown now, not the one used at creation, so both sprites match
  // coin.png afterwards.
  star->setSpriteFrame("coin.png");
  EXPECT_EQ(eng::testkit::findBySpriteFrameName(scene, "coin.png").size(), 2u);
}

}  // namespace

namespace {

// Inherits the sheet loading from SpriteTest and adds nothing but a separate name for the
// animation test.
class SpriteAnimationTest : public SpriteTest {};

TEST_F(SpriteAnimationTest, AFrameAnimationShowsSheetFramesAndTheirSizes) {
  eng::Scene* scene = eng::Scene::create();
  Sprite* s = Sprite::createWithSpriteFrameName("coin.png");
  scene->addChild(s);
  env.runScene(scene);
  // Each name gets 0.1 seconds. The checks fall at 0.05 seconds in the first slot, at 0.15 in the
  // slot of the missing frame, and at 0.35, after the end, where the last frame stays shown.
  eng::Animation* animation = eng::Animation::create({"star.png", "ghost.png", "coin.png"}, 0.1f);
  s->runAction(eng::Animate::create(animation));
  env.stepSeconds(0.05);
  EXPECT_EQ(s->frameName(), "star.png");
  EXPECT_EQ(s->contentSize(), Size(30, 10));
  env.stepSeconds(0.1);  // a missing frame leaves the sprite as it was, with one log line
  EXPECT_EQ(s->frameName(), "star.png");
  EXPECT_EQ(env.logCount("ghost.png"), 1);
  env.stepSeconds(0.2);
  EXPECT_EQ(s->frameName(), "coin.png");
  EXPECT_EQ(s->contentSize(), Size(24, 24));
}

}  // namespace
