#include <gtest/gtest.h>

#include <vector>

#include "eng/director.h"
#include "eng/scene.h"
#include "support/engine_test.h"

namespace {

using eng::Director;
using eng::FramePhase;

class FrameOrderTest : public tw::EngineTest {};

TEST_F(FrameOrderTest, StepRunsThePhasesInTheirFixedOrder) {
  std::vector<FramePhase> seen;
  Director::instance().setPhaseObserver([&](FramePhase p) { seen.push_back(p); });
  Director::instance().step(eng::testkit::kFrame);
  std::vector<FramePhase> expected = {FramePhase::Input,   FramePhase::SceneChange, FramePhase::MainQueue,
                                      FramePhase::Actions, FramePhase::Updates,     FramePhase::Timers,
                                      FramePhase::Draw,    FramePhase::ReleasePool};
  EXPECT_EQ(seen, expected);
}

}  // namespace
