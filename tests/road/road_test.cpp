/*
 * Runs whole roads through RoadDriver and checks that each of their stops was reached, for a
 * returning and for a new player. A third test gives the driver a road that cannot be finished and
 * checks that it reports the failure and goes no further, without which a pass of the other two
 * would prove little. The stored values of a returning player must be written before drive()
 * starts the game.
 */
#include "road.h"

#include <gtest/gtest.h>

#include <string>

#include "Scene/LoginScene.h"
#include "Scene/LogoScene.h"
#include "eng/sprite.h"
#include "eng/testkit/node_search.h"
#include "support/engine_test.h"

namespace tw::road {
namespace {

class RoadTest : public EngineTest {
 protected:
  // The pictures of a road go to the build folder's "road" folder.
  static std::string pictures() { return std::string(TW_ROAD_DIR); }
};

TEST_F(RoadTest, AReturningPlayerPlaysStageOneAndFindsTheProgressKeptAfterARestart) {
  storeReturningPlayer(env);
  const std::vector<RoadStop> road = returningPlayerRoad();
  RoadDriver driver(env, 960, pictures(), "returning");
  if (!driver.drawing()) std::printf("no headless EGL context here: the road runs without pictures\n");
  const RoadResult result = driver.drive(road);
  std::printf("%s", result.report().c_str());
  EXPECT_TRUE(result.allReached(road.size())) << result.report();
}

TEST_F(RoadTest, ANewPlayerSeesTheStoryAndEveryTutorialOnceAndNoneAfterARestart) {
  const std::vector<RoadStop> road = newPlayerRoad();
  RoadDriver driver(env, 960, pictures(), "new");
  const RoadResult result = driver.drive(road);
  std::printf("%s", result.report().c_str());
  EXPECT_TRUE(result.allReached(road.size())) << result.report();
}

TEST_F(RoadTest, ARoadFailsAtAStopThatIsNeverReached) {
  storeReturningPlayer(env);
  std::vector<RoadStop> road = returningPlayerRoad();
  // Only the first stop of the real road is kept, as the way to the log-in screen.
  road.resize(1);
  // A log-in screen that shows a node it never has.
  road.push_back({"a node the log-in never shows", nullptr, sceneIs<LoginScene>(),
                  [](RoadDriver& d) {
                    return static_cast<eng::Node*>(eng::testkit::findSpriteByFrameName(d.root(), "no_such.png"));
                  },
                  8});
  // This stop must not be tried: three stops are given and two results expected, the second one
  // failed.
  road.push_back({"after it", nullptr, sceneIs<LogoScene>(), [](RoadDriver& d) { return d.root(); }, 1});
  RoadDriver driver(env, 960, pictures(), "unreached");
  const RoadResult result = driver.drive(road);
  EXPECT_FALSE(result.allReached(road.size()));
  ASSERT_EQ(result.stops.size(), 2u);  // the road ends there
  EXPECT_TRUE(result.stops[0].reached);
  EXPECT_FALSE(result.stops[1].reached);
  // The wording shows that the right scene was running and only the node was missing, not that the
  // road failed earlier for another reason.
  EXPECT_NE(result.stops[1].problem.find("without the node"), std::string::npos) << result.report();
}

}  // namespace
}  // namespace tw::road
