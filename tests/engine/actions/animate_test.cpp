/*
 * Checks which sprite frame is shown after each step of an animation. SetUp registers the frames
 * and puts a sprite on idle.png; framesOver steps the scene and collects the names shown, and
 * walkFrameAt computes the names expected for a walk of 0.1 s a frame. Further tests cover
 * restoring the original frame, names that are missing from the cache or replaced in it, targets
 * that are not sprites, and AnimateAndRemove side by side with the sequence it must match.
 */
#include <string>
#include <vector>

#include "action_test_fixture.h"
#include "eng/sprite.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/recorders.h"

namespace {

using namespace eng;

class AnimateTest : public tw::ActionTest {
 protected:
  void SetUp() override {
    tw::ActionTest::SetUp();
    // The frames have to be in the cache first, as the sprite is created from one of their names.
    eng::testkit::addFrames({"idle.png", "walk_1.png", "walk_2.png", "walk_3.png"}, 10, 20);
    sprite = Sprite::createWithSpriteFrameName("idle.png");
    scene->addChild(sprite);
  }
  // Frame name shown after each of n frames.
  std::vector<std::string> framesOver(int n) {
    std::vector<std::string> seen;
    for (int i = 0; i < n; ++i) {
      env.stepFrames(1);
      seen.push_back(sprite->frameName());
    }
    return seen;
  }
  static std::vector<std::string> walk() { return {"walk_1.png", "walk_2.png", "walk_3.png"}; }

  Sprite* sprite = nullptr;
};

// Frame name expected after frame f (1-based) of a 0.1 s-per-frame walk.
std::string walkFrameAt(int f, int loops) {
  // A delay of 0.1 s is 6 steps, and the step that completes a delay already shows the next frame:
  // f = 5 gives index 0, f = 6 gives 1, f = 12 gives 2. From step 18 * loops on the last frame
  // stays; without that case f = 18 of a single loop would wrap to index 0.
  const int index = f >= 18 * loops ? 2 : (f / 6) % 3;
  return "walk_" + std::to_string(index + 1) + ".png";
}

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndKeepsTheLastOne) {
  sprite->runAction(Animate::create(Animation::create(walk(), 0.1f)));
  EXPECT_EQ(sprite->frameName(), "idle.png");
  const std::vector<std::string> seen = framesOver(24);
  for (int f = 1; f <= 24; ++f) EXPECT_EQ(seen[f - 1], walkFrameAt(f, 1)) << "frame " << f;
  EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsPlayTheFramesAgain) {
  Animate* animate = Animate::create(Animation::create(walk(), 0.1f, 2));
  EXPECT_FLOAT_EQ(animate->duration(), 0.6f);
  sprite->runAction(animate);
  const std::vector<std::string> seen = framesOver(40);
  for (int f = 1; f <= 40; ++f) EXPECT_EQ(seen[f - 1], walkFrameAt(f, 2)) << "frame " << f;
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAskedAtTheEndAndWhenStopped) {
  Ptr<Animation> restoring(Animation::create(walk(), 0.1f));
  restoring->setRestoreOriginalFrame(true);
  sprite->runAction(Animate::create(restoring.get()));
  // Step 17 is still in the third frame (17 / 6 = 2). Step 18 ends the animation and puts idle.png
  // back in the same step, so walk_3.png is not seen after it.
  env.stepFrames(17);
  EXPECT_EQ(sprite->frameName(), "walk_3.png");
  env.stepFrames(1);
  EXPECT_EQ(sprite->frameName(), "idle.png");

  sprite->runAction(Animate::create(restoring.get()));
  env.stepFrames(8);
  EXPECT_EQ(sprite->frameName(), "walk_2.png");
  // Stopped after 8 of 18 steps: the original frame must come back on this path too, not just at
  // the natural end.
  sprite->stopAllActions();
  EXPECT_EQ(sprite->frameName(), "idle.png");
}

TEST_F(AnimateTest, RepeatedForeverFromTheCache) {
  AnimationCache::instance().add(Animation::create(walk(), 0.125f), "walk");
  sprite->runAction(RepeatForever::create(Animate::create(AnimationCache::instance().get("walk"))));
  // 0.375 s a loop: the third frame from 0.25 s (frame 15), the first again from 0.375 s (frame
  // 23, which carries 1/120 s into the loop) and from 0.75 s (exactly frame 45).
  env.stepFrames(22);
  EXPECT_EQ(sprite->frameName(), "walk_3.png");
  env.stepFrames(1);
  EXPECT_EQ(sprite->frameName(), "walk_1.png");
  // Step 44 is at 0.733 s, 0.358 s into the second loop and so still in its third frame.
  env.stepFrames(21);
  EXPECT_EQ(sprite->frameName(), "walk_3.png");
  env.stepFrames(1);
  EXPECT_EQ(sprite->frameName(), "walk_1.png");
  env.stepSeconds(1.0);
  EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
}

TEST_F(AnimateTest, AMissingFrameLeavesTheSpriteOnItsFrame) {
  sprite->runAction(Animate::create(Animation::create({"walk_1.png", "gone.png"}, 0.1f)));
  env.stepFrames(12);
  EXPECT_EQ(sprite->frameName(), "walk_1.png");
  // The missing frame is due from step 6 and the animation runs to step 12, yet it is logged once
  // and not at each step.
  EXPECT_EQ(env.logCount("gone.png"), 1);
}

TEST_F(AnimateTest, OnANodeThatIsNotASpriteLogsAndDoesNothing) {
  node->runAction(Animate::create(Animation::create(walk(), 0.1f)));
  node->runAction(FlipX::create(true));
  env.stepSeconds(0.5);
  // The animation would last 18 steps, so a message per step would give far more than one.
  EXPECT_EQ(env.logCount("Animate: the target is not a sprite"), 1);
  EXPECT_EQ(env.logCount("FlipX: the target is not a sprite"), 1);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, FlipXInASequence) {
  sprite->runAction(Sequence::create(FlipX::create(true), DelayTime::create(0.1f), FlipX::create(false)));
  env.stepFrames(1);
  EXPECT_TRUE(sprite->isFlippedX());
  env.stepFrames(6);
  EXPECT_FALSE(sprite->isFlippedX());
}

TEST_F(AnimateTest, SpriteActionsCanBeCloned) {
  // The casts give both pointers one type, without which the braced list could not be deduced.
  for (Action* a : {static_cast<Action*>(FlipX::create(true)),
                    static_cast<Action*>(Animate::create(Animation::create(walk(), 0.1f)))}) {
    Action* copy = a->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(typeid(*copy), typeid(*a));
  }
}

TEST_F(AnimateTest, AnimateAndRemoveShowsTheFramesAndLeavesWhenTheSequenceWould) {
  // Side by side: the fused action and a sequence of the animation and RemoveSelf, on one shared
  // animation of two loops.
  Ptr<Animation> shared(Animation::create(walk(), 0.1f, 2));
  Sprite* fused = Sprite::createWithSpriteFrameName("idle.png");
  scene->addChild(fused);
  // Both sprites leave the tree during the loop; these references keep them readable until its
  // end.
  Ptr<Sprite> keepFused(fused), keepSequenced(sprite);
  sprite->runAction(Sequence::create(Animate::create(shared.get()), RemoveSelf::create()));
  fused->runAction(AnimateAndRemove::create(shared.get()));
  for (int f = 1; f <= 40; ++f) {
    env.stepFrames(1);
    EXPECT_EQ(fused->frameName(), sprite->frameName()) << "frame " << f;
    EXPECT_EQ(fused->parent() == nullptr, sprite->parent() == nullptr) << "frame " << f;
    // Two loops of three frames at 6 steps each make 36 steps, so step 35 is the last one with the
    // sprite in the tree.
    if (f == 35) {
      EXPECT_NE(fused->parent(), nullptr);
    }
    if (f == 36) {
      EXPECT_EQ(fused->parent(), nullptr) << "gone after 0.6 s, at the last frame's step";
    }
  }
  EXPECT_EQ(fused->frameName(), "walk_3.png");
  EXPECT_EQ(fused->numberOfRunningActions(), 0u);
  ASSERT_NE(AnimateAndRemove::create(shared.get())->clone(), nullptr);
}

TEST_F(AnimateTest, FramesAreLookedUpOnceAndAgainAfterTheCacheChanges) {
  Ptr<Animation> walking(Animation::create(walk(), 0.1f));
  SpriteFrame* first = walking->frame(0);
  ASSERT_NE(first, nullptr);
  // The same pointer again: with the cache unchanged, a second lookup gives the same frame.
  EXPECT_EQ(walking->frame(0), first);
  EXPECT_EQ(walking->frame(3), nullptr) << "past the last name";
  // A sheet that replaces a frame of that name: the animation shows the new one.
  SpriteFrame* replacement = SpriteFrame::create(nullptr, Rect(0, 0, 30, 40));
  SpriteFrameCache::instance().addSpriteFrame(replacement, "walk_1.png");
  EXPECT_EQ(walking->frame(0), replacement);
  sprite->runAction(Animate::create(walking.get()));
  env.stepFrames(1);
  EXPECT_EQ(sprite->spriteFrame(), replacement);
  // The width comes from the replacement's 30 by 40 rectangle, so the sprite took over the size
  // along with the frame.
  EXPECT_EQ(sprite->contentSize().width, 30);
  // Taken away while the animation runs. The second frame is due at step 6, and the steps below
  // reach step 7.
  SpriteFrameCache::instance().removeSpriteFrameByName("walk_2.png");
  env.stepFrames(6);
  EXPECT_EQ(sprite->spriteFrame(), replacement) << "a frame gone from the cache leaves the sprite on its frame";
  EXPECT_EQ(env.logCount("walk_2.png"), 1);
}

}  // namespace
