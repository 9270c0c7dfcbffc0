// The battle tutorial played through by touches, twice in one run, and the fault mended at step 8.
#include <chrono>
#include <string>
#include <thread>

#include "Battle/EnemyObject.h"
#include "battle_tutorial_fixture.h"

namespace tw {
namespace {

class BattleTutorialPlayTest : public BattleTutorialTest {
 protected:
  // Plays every step from the current one to the last next tap; the steps left, in order.
  std::vector<int> playAll(Play& play) {
    std::vector<int> left;
    while (true) {
      const int n = step();
      SCOPED_TRACE("step " + std::to_string(n));
      const bool last = n == GameTutorialLayer::kLastStep;
      if (!playStep(play)) {
        ADD_FAILURE() << "step " << n << " was not left";
        return left;
      }
      left.push_back(n);
      if (last) return left;
    }
  }
  // The number of requests to urlEnd once no more come (replies, and retries, arrive on the
  // client's threads).
  std::size_t settledRequests(const std::string& urlEnd) {
    std::size_t count = eng::testkit::httpRequests(urlEnd).size();
    for (int quiet = 0, round = 0; quiet < 20 && round < 600; ++round) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      env.stepFrames(1);
      const std::size_t now = eng::testkit::httpRequests(urlEnd).size();
      quiet = now == count ? quiet + 1 : 0;
      count = now;
    }
    return count;
  }
  static std::vector<int> allSteps() {
    std::vector<int> steps;
    for (int n = 0; n <= GameTutorialLayer::kLastStep; ++n) steps.push_back(n);
    return steps;
  }
};

TEST_F(BattleTutorialPlayTest, ANewPlayerPlaysEveryStepByTouchesAndTheSecondRunPlaysTheSameWithoutReward) {
  srand48(7);
  UserData* user = UserData::getInstance();
  ASSERT_EQ(user->getgamemode(), 0);
  open();
  EXPECT_EQ(user->getgamemode(), 1);

  Play first;
  EXPECT_EQ(playAll(first), allSteps());
  // Monster 1 of the first wave stood at a fence and hurt it by the repair step.
  EXPECT_GE(first.repairedLane, 0);
  // The reward: one of each item, reported once; the player's game mode as it was.
  EXPECT_EQ(user->getitem1(), 1);
  EXPECT_EQ(user->getitem5(), 1);
  EXPECT_TRUE(user->getisTutorialItem());
  EXPECT_EQ(user->getgamemode(), 0);
  const std::vector<std::string> reports = eng::testkit::httpBodies("/updateTutorial");
  ASSERT_GE(reports.size(), 1u);
  EXPECT_NE(reports[0].find(R"("tutorial_type":"item")"), std::string::npos);
  EXPECT_NE(reports[0].find(R"("kakao_id":"1234567890")"), std::string::npos);
  // The last tap leaves for the world map through the loading scene.
  env.stepFrames(2);
  EXPECT_TRUE(eng::testkit::findAll(eng::Director::instance().runningScene(), [](eng::Node* n) {
                return dynamic_cast<TutorialScene*>(n) != nullptr;
              }).empty());

  // The closed server's refusals are retried as the client does; then no request goes out.
  const std::size_t sent = settledRequests("/updateTutorial");

  // A player in turn mode replays it: the same steps, no reward, and turn mode kept.
  user->setgamemode(1);
  open();
  EXPECT_EQ(step(), 0);
  Play second;
  EXPECT_EQ(playAll(second), allSteps());
  EXPECT_EQ(user->getitem1(), 1);
  EXPECT_EQ(settledRequests("/updateTutorial"), sent);
  EXPECT_EQ(user->getgamemode(), 1);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST_F(BattleTutorialTest, ASwipeWhileStep8ShowsItsNextButtonMovesNothingAndStep9StillPlays) {
  srand48(7);
  open();
  Play play;
  while (step() < 8) ASSERT_TRUE(playStep(play));
  ASSERT_TRUE(waitFor([&] { return nextShown(); }));
  const int turn = DataGameSetup::sharedDataGameSetup()->getCURRENT_TURN();
  const int left = piece(5, 3)->getData()->kind, right = piece(6, 3)->getData()->kind;
  // The swipe step 9 will ask for, made early.
  drag(centreOf(piece(6, 3)), centreOf(piece(6, 3)) - eng::Vec2(60, 0));
  env.stepSeconds(0.5);
  EXPECT_EQ(step(), 8);
  EXPECT_EQ(DataGameSetup::sharedDataGameSetup()->getCURRENT_TURN(), turn);
  EXPECT_EQ(piece(5, 3)->getData()->kind, left);
  EXPECT_EQ(piece(6, 3)->getData()->kind, right);
  // The normal road: next, then the swipe, then the square.
  ASSERT_TRUE(playStep(play));
  EXPECT_TRUE(piece(6, 3)->isTouchEnable());
  ASSERT_TRUE(playStep(play));
  EXPECT_EQ(step(), 10);
  EXPECT_EQ(piece(5, 3)->getData()->link, kLinkSquare);
}

}  // namespace
}  // namespace tw
