/*
 * Drives the director frame by frame and checks when scenes enter, finish their transition, exit
 * and are destroyed, along with heap releases, loop pauses and screen sizes. Probe scenes write
 * their lifecycle calls through a pointer into records held by the fixture, so a test can still
 * read them after the scene is gone. A test requests a change, steps frames and compares the
 * records. The director is a single shared instance, so teardown resets it.
 */
#include "eng/director.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "eng/event_dispatcher.h"
#include "eng/heap.h"
#include "eng/scene.h"
#include "engine/core/probes.h"
#include "support/engine_test.h"

namespace {

using eng::Director;
using eng::FadeTransition;
using eng::Scene;
using eng::testkit::kFrame;

// What happened to a scene, readable after it is gone.
struct Life {
  bool gone = false;
  int enters = 0, finishes = 0, exits = 0;
};

// A scene that reports its lifecycle calls and its destruction.
class ProbeScene : public Scene {
 public:
  // The record must outlive the scene. After autorelease the pool holds the creator's reference,
  // so a scene that nothing else retains is destroyed when the pool is drained.
  static ProbeScene* create(Life* life) {
    auto* s = new ProbeScene(life);
    s->init();
    s->autorelease();
    return s;
  }
  explicit ProbeScene(Life* life) : life_(life) {}
  ~ProbeScene() override { life_->gone = true; }
  // Each override counts first and then forwards to Scene, whose own work for that stage would
  // otherwise be skipped.
  void onEnter() override {
    ++life_->enters;
    Scene::onEnter();
  }
  void onEnterTransitionDidFinish() override {
    ++life_->finishes;
    Scene::onEnterTransitionDidFinish();
  }
  void onExit() override {
    ++life_->exits;
    Scene::onExit();
  }

 private:
  Life* life_;
};

class DirectorTest : public tw::EngineTest {
 protected:
  // Scenes still running are torn down while the records they write to exist.
  void TearDown() override { Director::resetInstance(); }
  // Members of the fixture, so they are still alive when the reset in TearDown destroys the scenes
  // that point at them.
  Life a, b, c;
};

TEST_F(DirectorTest, ReplacementTakesEffectAtTheStartOfTheNextFrame) {
  Director& d = Director::instance();
  auto* sceneA = ProbeScene::create(&a);
  env.runScene(sceneA);
  auto* sceneB = ProbeScene::create(&b);
  d.replaceScene(sceneB);
  EXPECT_EQ(d.runningScene(), sceneA) << "not inside the call";
  Scene* duringInput = nullptr;
  Scene* duringQueue = nullptr;
  bool aGoneBeforeQueue = false;
  // Input runs before the switch and the main queue after it, so one frame observes the running
  // scene on both sides of the change.
  d.queueInput([&] { duringInput = d.runningScene(); });
  d.mainQueue().post([&] {
    duringQueue = d.runningScene();
    aGoneBeforeQueue = a.gone;
  });
  d.step(kFrame);
  EXPECT_EQ(duringInput, sceneA) << "input of the frame still goes to the old scene";
  EXPECT_EQ(duringQueue, sceneB);
  EXPECT_TRUE(aGoneBeforeQueue) << "the replaced scene is destroyed at the switch";
  EXPECT_EQ(a.exits, 1);
  EXPECT_EQ(b.enters, 1);
  EXPECT_EQ(b.finishes, 1);
}

TEST_F(DirectorTest, OfTwoRequestsInOneFrameTheLaterWinsAndTheEarlierNeverRuns) {
  Director& d = Director::instance();
  env.runScene(ProbeScene::create(&a));
  bool bGoneInFrame = false;
  // Both requests from inside one frame; b is gone by the end of that frame.
  d.mainQueue().post([&] {
    // Creating b inside the frame puts it in the pool drained at that frame's end, so once the
    // second request drops it nothing keeps it alive.
    d.replaceScene(ProbeScene::create(&b));
    d.replaceScene(ProbeScene::create(&c));
  });
  env.stepFrames(1);
  bGoneInFrame = b.gone;
  EXPECT_TRUE(bGoneInFrame) << "the earlier request is released";
  EXPECT_FALSE(a.gone) << "the switch waits for the next frame";
  env.stepFrames(1);
  EXPECT_TRUE(a.gone);
  EXPECT_FALSE(c.gone);
  EXPECT_EQ(b.enters, 0) << "the earlier request never ran";
  EXPECT_EQ(c.enters, 1);
  EXPECT_EQ(a.exits, 1);
}

TEST_F(DirectorTest, FadeKeepsBothScenesForItsLengthWithTouchesOff) {
  Director& d = Director::instance();
  auto* sceneA = ProbeScene::create(&a);
  env.runScene(sceneA);
  auto* sceneB = ProbeScene::create(&b);
  int touchesA = 0, touchesB = 0;
  // Returning false leaves the touch unclaimed, so the listener only counts began phases. The
  // counters are captured by pointer because the listener outlives this call.
  auto listen = [&](Scene* s, int* count) {
    auto* l = eng::TouchOneByOneListener::create();
    l->onTouchBegan = [count](eng::Touch*) {
      ++*count;
      return false;
    };
    d.eventDispatcher().addWithSceneGraphPriority(l, s);
  };
  listen(sceneA, &touchesA);
  listen(sceneB, &touchesB);
  d.replaceScene(FadeTransition::create(0.1f, sceneB));
  env.stepFrames(1);
  EXPECT_EQ(b.enters, 1) << "the new scene enters as the fade starts";
  EXPECT_EQ(b.finishes, 0);
  // Game code turning the dispatcher on does not end the fade's hold.
  d.eventDispatcher().setEnabled(true);
  // With 0.1 s being six frames, frame 1 started the fade and frames 2 to 5 lie inside it; the tap
  // after the loop comes before the sixth, which ends it.
  for (int frame = 2; frame <= 5; ++frame) {
    env.tap({10, 10});
    env.stepFrames(1);
    EXPECT_FALSE(a.gone) << "frame " << frame;
  }
  env.tap({10, 10});
  EXPECT_EQ(touchesA + touchesB, 0) << "touches are off during the fade";
  env.stepFrames(1);  // 6 frames: 0.1 s
  EXPECT_TRUE(a.gone) << "the old scene goes at the end of the fade";
  EXPECT_EQ(a.exits, 1);
  EXPECT_EQ(d.runningScene(), sceneB);
  EXPECT_EQ(b.finishes, 1);
  EXPECT_EQ(b.enters, 1);
  env.tap({10, 10});
  EXPECT_EQ(touchesB, 1) << "touches are on again";
}

TEST_F(DirectorTest, TheHeapIsReleasedOnceAfterEachSceneChange) {
  Director& d = Director::instance();
  const std::uint64_t before = eng::heapReleases();
  env.runScene(ProbeScene::create(&a));
  EXPECT_EQ(eng::heapReleases(), before + 1) << "at the end of the new scene's first frame";
  env.stepFrames(3);
  EXPECT_EQ(eng::heapReleases(), before + 1) << "not every frame";
  d.replaceScene(ProbeScene::create(&b));
  env.stepFrames(1);
  EXPECT_TRUE(a.gone);
  EXPECT_EQ(eng::heapReleases(), before + 2);
  // A fade: when it starts, and again when the outgoing scene leaves with it.
  d.replaceScene(FadeTransition::create(0.1f, ProbeScene::create(&c)));
  env.stepFrames(1);
  EXPECT_EQ(eng::heapReleases(), before + 3);
  // One frame has run already, so these make seven, one past the fade's six; the count still rises
  // by just one.
  env.stepFrames(6);
  EXPECT_TRUE(b.gone);
  EXPECT_EQ(eng::heapReleases(), before + 4);
}

TEST_F(DirectorTest, StoppedLoopRunsNoStepAndRestartCountsOneFrame) {
  Director& d = Director::instance();
  env.runScene(Scene::create());
  auto* n = eng::Node::create();
  d.runningScene()->addChild(n);
  std::vector<float> dts;
  d.scheduler().scheduleUpdate(
      n, [&](float dt) { dts.push_back(dt); }, false);
  d.frame(0.02f);
  ASSERT_EQ(dts.size(), 1u);
  EXPECT_FLOAT_EQ(dts[0], 0.02f) << "the real loop uses the measured time";
  const auto frames = d.frameCount();
  d.stopAnimation();
  d.frame(0.02f);
  d.frame(0.02f);
  EXPECT_EQ(d.frameCount(), frames);
  EXPECT_EQ(dts.size(), 1u);
  d.startAnimation();
  // The first frame after a restart is counted as one animation interval whatever time is passed
  // in; otherwise the updates would jump 45 s ahead.
  d.frame(45.0f);  // the time spent in the background
  ASSERT_EQ(dts.size(), 2u);
  EXPECT_FLOAT_EQ(dts[1], static_cast<float>(d.animationInterval()));
  d.frame(0.03f);
  ASSERT_EQ(dts.size(), 3u);
  EXPECT_FLOAT_EQ(dts[2], 0.03f);
}

TEST_F(DirectorTest, VisibleSizeFollowsTheFrameAtFixedWidth) {
  Director& d = Director::instance();
  // The design width stays 640 and the height follows the frame's ratio: 640 * 2340 / 1080 =
  // 1386.667.
  d.setFrameSize({1080, 2340});
  EXPECT_FLOAT_EQ(d.visibleSize().width, 640);
  EXPECT_NEAR(d.visibleSize().height, 1386.667f, 1e-2);
  // Screen y grows downwards and design y upwards, so y 0 maps to the full height; x scales by 640
  // / 1080, taking 540 to 320.
  eng::Vec2 p = d.screenToDesign({540, 0});
  EXPECT_NEAR(p.x, 320, 1e-3);
  EXPECT_NEAR(p.y, 1386.667f, 1e-2) << "the top of the screen";
}

}  // namespace
