/*
 * Fills the monster catalog chapter by chapter from a table of role values, scaled by the chapter
 * and the player's attack. numberOf maps chapter and role to a number counted from 1, and the
 * monster is stored at that number minus one. The tutorial boss is copied from an already built
 * monster, so its chapter has to be built first.
 */
#include "monster_catalog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace tablegen {

namespace {

struct RoleValues {
  Role role;
  int type;
  int range;
  int monsterClass;
  double hpPerAttack;   // hit points in player attacks of the chapter
  double attackFactor;  // fence damage (heal) relative to the chapter's base strength
  int movement;
  int size;
  int collectBase;  // coins per hundred kills in chapter 0
};

// Index = the role's slot.
constexpr RoleValues kRoles[] = {
    {Role::Walker, 2, 1, 1, 1.5, 1.0, 1, 1, 100},  {Role::Runner, 2, 1, 1, 1.0, 0.8, 2, 1, 100},
    {Role::Shooter, 1, 3, 2, 2.0, 1.2, 1, 1, 150}, {Role::Healer, 4, 4, 2, 1.5, 0.0, 1, 1, 150},
    {Role::Brute, 2, 1, 3, 4.0, 1.5, 1, 2, 300},   {Role::Elite, 2, 2, 3, 3.0, 1.5, 2, 1, 300},
    {Role::Boss, 2, 1, 4, 8.0, 1.5, 1, 2, 1000},
};

// Rows are chapters and columns are role slots, so both orders must match the numbering. The empty
// names belong to the elites that buildChapter skips in chapters 0 and 1.
const char* const kDisplayNames[MonsterCatalog::kChapters][7] = {
    {"Sprout Slime", "Hopper Rabbit", "Pebble Thrower", "Dandelion Sprite", "Boulder Ox", "", "Meadow King Toad"},
    {"Moss Slime", "Acorn Squirrel", "Thorn Archer", "Mushroom Sage", "Stump Golem", "", "Elder Treant"},
    {"Bog Slime", "Marsh Newt", "Spit Frog", "Lotus Nymph", "Mud Troll", "Bog Knight", "Swamp Hydra"},
    {"Sand Slime", "Dune Jackal", "Cactus Spiker", "Oasis Djinn", "Sandstone Colossus", "Desert Raider",
     "Scarab Pharaoh"},
    {"Frost Slime", "Snow Fox", "Icicle Caster", "Aurora Spirit", "Glacier Mammoth", "Ice Knight", "Frost Wyrm"},
    {"Magma Slime", "Cinder Imp", "Flame Spitter", "Phoenix Chick", "Obsidian Brute", "Fire Knight", "Lava Titan"},
    {"Cloud Slime", "Gale Falcon", "Thunder Harpy", "Rainbow Fairy", "Storm Giant", "Sky Knight", "Tempest Roc"},
    {"Gloom Slime", "Shade Bat", "Hex Caster", "Dusk Priest", "Night Golem", "Void Knight", "Shadow Lord"},
};

int slotOf(Role role) { return static_cast<int>(role); }

std::string numbered(const char* format, int value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Hit points rounded to a multiple of 5 (at least 5).
int roundHp(double hp) {
  // lround takes halves away from zero: 19.5 hit points give 3.9, then 4, then 20, while 12.5
  // gives 15.
  const long rounded = std::lround(hp / 5.0) * 5;
  return rounded < 5 ? 5 : static_cast<int>(rounded);
}

}  // namespace

// For chapters 0 to 7 the ranges do not meet: ordinary roles take 1 to 40, bosses 41 to 48, elites
// 49 to 54. The healer of chapter 2 is 5 x 2 + 3 + 1 = 14.
int MonsterCatalog::numberOf(int chapter, Role role) {
  switch (role) {
    case Role::Boss:
      return 41 + chapter;
    case Role::Elite:
      if (chapter < 2) throw std::logic_error("chapters 0 and 1 have no elite");
      return 47 + chapter;
    default:
      return 5 * chapter + slotOf(role) + 1;
  }
}

MonsterCatalog::MonsterCatalog() : monsters_{} {}

void MonsterCatalog::buildChapter(int chapter, int playerAttack) {
  const int baseStrength = 3 + chapter;  // fence damage of the chapter's walker
  for (const RoleValues& values : kRoles) {
    if (values.role == Role::Elite && chapter < 2) continue;
    const int number = numberOf(chapter, values.role);
    Monster& m = monsters_.at(number - 1);
    m.number = number;
    m.role = values.role;
    m.chapter = chapter;
    m.type = values.type;
    m.range = values.range;
    m.monsterClass = values.monsterClass;
    m.hp = roundHp(values.hpPerAttack * playerAttack);
    // A healer's value comes from the player's attack, not attackFactor: attack 13 gives 6.5,
    // rounded to 7, and never less than 1. Other roles scale the base strength, so a chapter 0
    // runner gets 0.8 x 3 = 2.4, rounded to 2.
    m.attack = values.role == Role::Healer ? std::max(1, static_cast<int>(std::lround(0.5 * playerAttack)))
                                           : static_cast<int>(std::lround(values.attackFactor * baseStrength));
    m.movement = values.movement;
    m.hitTurn = 1;
    m.size = values.size;
    m.name = numbered("enemy_%03d", number);
    // Only the number goes through snprintf, so the trailing %03d stays a placeholder: monster 7
    // gives enemy_007_%03d.png.
    m.imageFormat = "enemy_" + numbered("%03d", number) + "_%03d.png";
    // Type-1 shots show no picture and healers never shoot.
    m.missileImage = (m.type == 1 || m.type == 4) ? "" : numbered("enemy_missile_%03d.png", chapter + 1);
    m.soundFormat = "";
    m.displayName = kDisplayNames[chapter][slotOf(values.role)];
    // Multiplying before the integer division keeps odd chapters' halves: base 150 in chapter 1
    // gives 150 + 75 = 225.
    m.collect = values.collectBase + values.collectBase * chapter / 2;
  }
}

void MonsterCatalog::buildTutorialBoss() {
  const Monster& twin = at(kBookTwin);
  if (twin.number != kBookTwin) throw std::logic_error("the tutorial boss needs its twin first");
  Monster& m = monsters_.at(kTutorialBoss - 1);
  // The copy must precede the changes below. Whatever they do not replace, such as the pictures
  // and display name, stays the twin's.
  m = twin;
  m.number = kTutorialBoss;
  m.name = numbered("enemy_%03d", kTutorialBoss);
  // The tutorial can be neither won nor lost; its boss is a short demonstration of a big monster.
  m.hp = 100;
  m.attack = 3;
  m.chapter = 0;
}

}  // namespace tablegen
