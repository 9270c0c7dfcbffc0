/*
 * Pins the order of work inside one frame, first by the phases the director reports and then by
 * real work that writes to a shared log. The second test matters because the phase reports alone
 * would not show that each kind of work really runs in its phase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/eng.h"  // the entry header: keeps it whole and compiling
#include "engine/core/probes.h"
#include "support/engine_test.h"

namespace {

using eng::Director;
using eng::FramePhase;
using eng::testkit::kFrame;
using tw::core::CallAction;
using tw::core::ProbeObject;
using tw::core::RecordingRenderer;

class FrameOrderTest : public tw::EngineTest {};

// A scene that notes when it enters.
class NotingScene : public eng::Scene {
 public:
  explicit NotingScene(std::vector<std::string>* log) : log_(log) {}
  static NotingScene* create(std::vector<std::string>* log) {
    auto* s = new NotingScene(log);
    s->init();
    s->autorelease();
    return s;
  }
  // Logged before the base call, so the entry precedes whatever entering sets off.
  void onEnter() override {
    log_->push_back("scene change");
    eng::Scene::onEnter();
  }

 private:
  std::vector<std::string>* log_;
};

TEST_F(FrameOrderTest, StepRunsThePhasesInTheirFixedOrder) {
  std::vector<FramePhase> seen;
  Director::instance().setPhaseObserver([&](FramePhase p) { seen.push_back(p); });
  Director::instance().step(kFrame);
  std::vector<FramePhase> expected = {FramePhase::Input,   FramePhase::SceneChange, FramePhase::MainQueue,
                                      FramePhase::Actions, FramePhase::Updates,     FramePhase::Timers,
                                      FramePhase::Draw,    FramePhase::ReleasePool};
  EXPECT_EQ(seen, expected);
}

// The work of each phase, queued before one frame, happens in that frame in the fixed order.
TEST_F(FrameOrderTest, WorkOfEveryPhaseRunsInOrderWithinOneFrame) {
  Director& d = Director::instance();
  std::vector<std::string> log;
  // Lives on the stack, so the director's pointer to it is cleared before the test returns.
  RecordingRenderer renderer([&] { log.push_back("draw"); });
  d.setRenderer(&renderer);
  env.runScene(eng::Scene::create());
  // Drops what the first scene's frames logged, such as its draw.
  log.clear();

  // Everything below waits in the next scene, which is not running yet.
  auto* next = NotingScene::create(&log);
  auto* node = eng::Node::create();
  next->addChild(node);
  node->runAction(CallAction::create([&](float) { log.push_back("actions"); }));
  // The trailing true registers the callback as paused; it starts running when the scene enters,
  // which is early enough for the same frame.
  d.scheduler().scheduleUpdate(
      node, [&](float) { log.push_back("updates"); }, true);
  d.scheduler().schedule(
      node, "timer", [&](float) { log.push_back("timers"); }, 0, 0, 0, true);
  // Input is queued after the actions, updates and timers, so the order of registration cannot
  // produce the expected log.
  d.queueInput([&] { log.push_back("input"); });
  d.mainQueue().post([&] { log.push_back("main queue"); });
  (new ProbeObject(&log, "release pool"))->autorelease();
  d.replaceScene(next);

  d.step(kFrame);
  d.setRenderer(nullptr);
  std::vector<std::string> expected = {"input",   "scene change", "main queue", "actions",
                                       "updates", "timers",       "draw",       "release pool"};
  EXPECT_EQ(log, expected);
}

}  // namespace
