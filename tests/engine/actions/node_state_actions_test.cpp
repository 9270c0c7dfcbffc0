/*
 * Runs actions that change a node's visibility, percentage, color or opacity, and checks the
 * values partway and at the end. Tests start an action on a node, advance time with
 * env.stepFrames, where 60 frames make one second, and then read the node back. The last two tests
 * cover the shared AnimationCache instead, and they form a pair: the first leaves an entry behind
 * and the second expects an empty cache.
 */
#include <vector>

#include "action_test_fixture.h"

namespace {

using namespace eng;

class NodeStateActionsTest : public tw::ActionTest {
 protected:
  // Visibility after each of n frames.
  std::vector<bool> visibilityOver(int n) {
    // Index i holds the state after frame i + 1, which is why callers that think in frame numbers
    // subtract 1.
    std::vector<bool> seen;
    for (int i = 0; i < n; ++i) {
      env.stepFrames(1);
      seen.push_back(node->isVisible());
    }
    return seen;
  }
};

TEST_F(NodeStateActionsTest, BlinkHidesThenShowsEachSliceAndEndsAsItBegan) {
  node->runAction(Blink::create(1.0f, 2));
  const std::vector<bool> seen = visibilityOver(60);
  // Slices of 30 frames: hidden for the first half of each, shown for the second.
  for (int frame : {1, 10, 14, 31, 44}) EXPECT_FALSE(seen[frame - 1]) << frame;
  // The frames checked lie beside the changes at 15, 30 and 45, not on them, so rounding of the
  // summed frame times cannot decide the result.
  for (int frame : {16, 29, 46, 59}) EXPECT_TRUE(seen[frame - 1]) << frame;
  EXPECT_TRUE(seen[59]);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(NodeStateActionsTest, BlinkRestoresTheOriginalVisibilityWhenStopped) {
  // The stop reaches Blink through RepeatForever, so the wrapper has to pass it on for the node to
  // reappear.
  node->runAction(RepeatForever::create(Blink::create(1.0f, 2)));
  env.stepFrames(5);
  ASSERT_FALSE(node->isVisible());
  node->stopAllActions();
  EXPECT_TRUE(node->isVisible());

  // Starting hidden shows that the saved state is restored, not simply "visible". Frame 20 of 30
  // is in the shown half.
  node->setVisible(false);
  node->runAction(Blink::create(0.5f, 1));
  env.stepFrames(20);
  ASSERT_TRUE(node->isVisible());
  node->stopAllActions();
  EXPECT_FALSE(node->isVisible());
}

TEST_F(NodeStateActionsTest, ShowHideAndToggleInASequence) {
  // The instant actions take no time of their own. Each delay lasts 6 frames, so the changes show
  // after frames 6, 12 and 18, at indexes 5, 11 and 17.
  node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1f), ToggleVisibility::create(),
                                   DelayTime::create(0.1f), ToggleVisibility::create(), DelayTime::create(0.1f),
                                   Show::create()));
  std::vector<bool> seen = visibilityOver(19);
  EXPECT_FALSE(seen[0]);
  EXPECT_FALSE(seen[4]);
  EXPECT_TRUE(seen[5]);
  EXPECT_FALSE(seen[11]);
  EXPECT_TRUE(seen[17]);
}

// A progress bar stand-in.
class Gauge : public Node, public PercentageNode {
 public:
  static Gauge* create() { return createObject<Gauge>(); }
  void setPercentage(float p) override { percentage_ = p; }
  float percentage() const override { return percentage_; }

 private:
  // A start other than 0 shows whether ProgressTo reads it: halfway from 20 to 80.3 is 50.15.
  float percentage_ = 20;
};

TEST_F(NodeStateActionsTest, ProgressToStartsFromTheNodesPercentageAndEndsExactly) {
  Gauge* gauge = Gauge::create();
  scene->addChild(gauge);
  gauge->runAction(ProgressTo::create(1.0f, 80.3f));
  env.stepFrames(30);
  EXPECT_NEAR(gauge->percentage(), 50.15f, 1e-3f);
  env.stepFrames(30);
  // The end value must be exact, with no tolerance for accumulated rounding.
  EXPECT_EQ(gauge->percentage(), 80.3f);
}

TEST_F(NodeStateActionsTest, ProgressFromToIgnoresTheCurrentPercentage) {
  Gauge* gauge = Gauge::create();
  scene->addChild(gauge);
  gauge->runAction(ProgressFromTo::create(0.5f, 100, 0));
  env.stepFrames(15);
  // Halfway from 100 to 0. Starting from the gauge's own 20 would give 10.
  EXPECT_NEAR(gauge->percentage(), 50.0f, 1e-3f);
  env.stepFrames(15);
  EXPECT_EQ(gauge->percentage(), 0.0f);
}

TEST_F(NodeStateActionsTest, ProgressOnANodeWithoutPercentageLogsAndDoesNothing) {
  // The action still runs out its 6 frames and is removed, with one log line in total rather than
  // one per frame.
  node->runAction(ProgressTo::create(0.1f, 50));
  env.stepFrames(10);
  EXPECT_EQ(env.logCount("ProgressTo: the target has no percentage"), 1);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(NodeStateActionsTest, TintAndFadeRunOnTheWay) {
  node->setColor({0, 100, 200});
  node->setOpacity(100);
  node->runAction(TintTo::create(1.0f, {100, 100, 0}));
  node->runAction(FadeIn::create(1.0f));
  env.stepFrames(30);
  // Each channel moves by itself: 0 to 100 gives 50, 100 stays, and 200 to 0 gives 100.
  EXPECT_EQ(node->color(), Color3B(50, 100, 100));
  EXPECT_EQ(node->opacity(), 178);  // 100 + 155 / 2, rounded
}

TEST_F(NodeStateActionsTest, AnimationCacheHoldsNamedAnimationsUntilReset) {
  AnimationCache& cache = AnimationCache::instance();
  Animation* walk = Animation::create({"walk_001.png", "walk_002.png"}, 0.1f, 2);
  cache.add(walk, "walk");
  EXPECT_EQ(cache.get("walk"), walk);
  EXPECT_EQ(cache.get("run"), nullptr);
  env.stepFrames(1);  // the pool drains: the cache's reference keeps it
  EXPECT_EQ(cache.get("walk")->frameNames().size(), 2u);
  EXPECT_FLOAT_EQ(cache.get("walk")->loopDuration(), 0.2f);
  Animation* other = Animation::create();
  // Adding under a name already in use replaces the earlier animation.
  cache.add(other, "walk");
  EXPECT_EQ(cache.get("walk"), other);
  cache.remove("walk");
  cache.remove("never added");
  EXPECT_EQ(cache.get("walk"), nullptr);
  cache.add(Animation::create(), "a");
  cache.add(Animation::create(), "b");
  cache.removeAll();
  EXPECT_EQ(cache.size(), 0u);
  // Left in the cache on purpose, for the next test to find gone.
  cache.add(Animation::create(), "left over");
}

TEST_F(NodeStateActionsTest, AnimationCacheStartsEmptyInEachTest) {
  EXPECT_EQ(AnimationCache::instance().get("left over"), nullptr);
  EXPECT_EQ(AnimationCache::instance().size(), 0u);
}

}  // namespace
