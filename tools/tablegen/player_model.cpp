/*
 * Turns a running experience total into a level, and that level into attack. Clears must be
 * credited in play order, with the attack read before the stage in question is added.
 */
#include "player_model.h"

#include <cmath>

namespace tablegen {

int PlayerModel::attackAtLevel(int level) {
  if (level < 1) level = 1;
  if (level > kLevels) level = kLevels;
  const double n = level - 1;
  // 10 at level 1, about 5 times as much at level 10 and 13 times at level 20.
  return static_cast<int>(std::lround(10.0 * (1.0 + 0.25 * n + 0.02 * n * n)));
}

int PlayerModel::experienceNeed(int level) {
  if (level <= 1) return 407;
  const double exponent = static_cast<double>(3.4f);
  return static_cast<int>(std::pow(static_cast<double>(level), exponent) + 400.0 + 0.5);
}

int PlayerModel::levelForExperience(long experience) {
  int level = 1;
  long need = experienceNeed(1);
  long rest = experience;
  // The test is strict: a total of 407 stays at level 1, while 408 leaves a rest of 1 and gives
  // level 2.
  while (rest > need) {
    rest -= need;
    ++level;
    need = experienceNeed(level);
  }
  return level;
}

int PlayerModel::experienceOfOneStarClear(double starSum) {
  // Fractions are dropped before the root and again after it: a star sum of 100 gives 2080, then
  // 45.
  const float firstStar = static_cast<float>(starSum) * 20.8f;
  return static_cast<int>(std::sqrt(static_cast<double>(static_cast<long>(firstStar))));
}

PlayerModel::PlayerModel() : experience_(0) {}

void PlayerModel::addClear(double starSum) { experience_ += experienceOfOneStarClear(starSum); }

}  // namespace tablegen
