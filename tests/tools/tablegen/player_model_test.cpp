// The generator's player follows the game's own level curve and star score.
#include "player_model.h"

#include <gtest/gtest.h>

namespace {

using tablegen::PlayerModel;

TEST(TablegenPlayerModel, LevelCurveMatchesTheGame) {
  const int needs[] = {407, 411, 442, 511, 638, 842, 1147, 1576, 2156, 2912};
  // needs[0] belongs to level 1, so the lookup shifts by one.
  for (int level = 1; level <= 10; ++level) EXPECT_EQ(PlayerModel::experienceNeed(level), needs[level - 1]) << level;
  EXPECT_EQ(PlayerModel::levelForExperience(0), 1);
  EXPECT_EQ(PlayerModel::levelForExperience(407), 1);
  // A level is left only when its need is exceeded: 407 still gives level 1 and 408 gives level 2.
  EXPECT_EQ(PlayerModel::levelForExperience(408), 2);
  // The first nine needs add up to 8130 and the first ten to 11042, so 10000 lies inside level 10.
  EXPECT_EQ(PlayerModel::levelForExperience(10000), 10);
}

TEST(TablegenPlayerModel, OneStarClearEarnsTheRootOfTheFirstStarScore) {
  // The root of 520 is about 22.8 and the fraction is dropped, which gives 22.
  EXPECT_EQ(PlayerModel::experienceOfOneStarClear(25), 22);  // first star 520
  EXPECT_EQ(PlayerModel::experienceOfOneStarClear(0), 0);
  PlayerModel player;
  EXPECT_EQ(player.level(), 1);
  EXPECT_EQ(player.attack(), 10);
  for (int i = 0; i < 20; ++i) player.addClear(25);  // 20 x 22 = 440 experience
  // 440 is past the 407 of level 1 but short of 407 + 411 = 818, so exactly one level is gained.
  EXPECT_EQ(player.level(), 2);
  EXPECT_EQ(player.attack(), PlayerModel::attackAtLevel(2));
}

TEST(TablegenPlayerModel, AttackGrowsWithLevelAndStopsAtTheTableEnd) {
  EXPECT_EQ(PlayerModel::attackAtLevel(1), 10);
  for (int level = 2; level <= PlayerModel::kLevels; ++level) {
    EXPECT_GT(PlayerModel::attackAtLevel(level), PlayerModel::attackAtLevel(level - 1)) << level;
  }
  // A level past the table must give the last entry's attack, not read beyond it.
  EXPECT_EQ(PlayerModel::attackAtLevel(PlayerModel::kLevels + 5), PlayerModel::attackAtLevel(PlayerModel::kLevels));
}

}  // namespace
