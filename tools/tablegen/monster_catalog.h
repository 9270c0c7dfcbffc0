// The 55 monsters: numbering, roles, and their values scaled to the player's attack of their chapter.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tablegen {

// What a monster does on the field; the role fixes every value but the hit points' scale.
enum class Role { Walker, Runner, Shooter, Healer, Brute, Elite, Boss };

struct Monster {
  int number = 0;        // 1 to 55, row number - 1 of the table
  int type = 2;          // 1 kind-1 shots, 4 heals, other kind-2 shots
  int range = 1;         // rows ahead it looks for a standing fence
  std::string name;      // internal name
  int monsterClass = 1;  // 1 to 4
  int hp = 1;            // hit points
  int attack = 1;        // fence damage per shot, or heal amount for type 4
  int movement = 1;      // rows walked per turn
  int hitTurn = 1;       // kept by the monster record, read by no rule
  int size = 1;          // 1 one lane, 2 two lanes
  std::string missileImage;
  std::string imageFormat;
  std::string soundFormat;
  std::string displayName;
  int collect = 0;  // coins per hundred kills
  Role role = Role::Walker;
  int chapter = 0;  // 0 to 7: the block of 20 stages that introduces it
};

class MonsterCatalog {
 public:
  static constexpr int kCount = 55;
  static constexpr int kChapters = 8;
  // The monster that the battle tutorial brings as its boss; the book counts it as kBookTwin.
  static constexpr int kTutorialBoss = 55;
  static constexpr int kBookTwin = 43;

  // Monster number of a chapter's monster of a role (Elite only for chapters 2 to 7).
  static int numberOf(int chapter, Role role);

  MonsterCatalog();
  // Makes the monsters of a chapter, their hit points scaled to the given player attack.
  void buildChapter(int chapter, int playerAttack);
  // Makes the tutorial boss from its book twin; call after chapter 2 is built.
  void buildTutorialBoss();
  // Monster by number (1 to 55).
  const Monster& at(int number) const { return monsters_.at(number - 1); }
  // Every monster in number order; all must have been built.
  const std::array<Monster, kCount>& all() const { return monsters_; }

 private:
  std::array<Monster, kCount> monsters_;
};

}  // namespace tablegen
