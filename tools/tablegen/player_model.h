// The player's side of the balance: attack per level, the game's level curve, and the slowest
// level a player can have on reaching a stage (one clear of every stage before it, one star each).
#pragma once

#include <vector>

namespace tablegen {

class PlayerModel {
 public:
  // Number of rows of the attack table (levels 1 to kLevels; higher levels use the last row).
  static constexpr int kLevels = 99;

  // Attack of the player at a level (damage of one missile before combo and colour factors).
  static int attackAtLevel(int level);
  // Experience that a level needs in all, as the game's level curve computes it.
  static int experienceNeed(int level);
  // Level reached with a total experience, as the game's level curve computes it.
  static int levelForExperience(long experience);
  // Experience of one clear scoring exactly the first star of a stage whose star sum is S.
  static int experienceOfOneStarClear(double starSum);

  PlayerModel();
  // Level while the next stage is played.
  int level() const { return levelForExperience(experience_); }
  // Attack while the next stage is played.
  int attack() const { return attackAtLevel(level()); }
  // Credits one clear of a stage with the given star sum (hit points, class-4 monsters at 0.7).
  void addClear(double starSum);

 private:
  long experience_;
};

}  // namespace tablegen
