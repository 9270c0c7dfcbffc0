/*
 * Builds a stage's spawn rows from its number alone, eased by the pace. Chapter and place choose
 * the mission and the pool of monsters, while the ramp sets how many come, in what wave size and
 * how far apart. The rows are made first because most turn and time limits depend on the last
 * spawn turn; the limits and mission are then copied into every row.
 */
#include "stage_planner.h"

#include <algorithm>
#include <cmath>

#include "Data/MissionType.h"

namespace tablegen {

namespace {

// Mission type by place in the chapter (MissionType); places 10 and 20 are boss stages (0 here).
constexpr int kMissionByPlace[21] = {0, 1, 1, 7, 1, 4, 1, 8, 1, 6, 0, 1, 7, 4, 1, 10, 1, 8, 6, 4, 0};
constexpr int kBossMissions[3] = {MissionType::kBoss, MissionType::kBossInTurns, MissionType::kBossInTime};

// Share of the way from stage 1 (0) to stage 160 (1).
double rampOf(int stage) { return (stage - 1) / 159.0; }

// Monsters that may walk in a stage, in the order the rows cycle through them.
std::vector<int> poolOf(int stage) {
  const int chapter = StagePlanner::chapterOf(stage);
  const int place = StagePlanner::placeOf(stage);
  std::vector<int> pool;
  auto add = [&](int c, Role role) { pool.push_back(MonsterCatalog::numberOf(c, role)); };
  // The walker goes in unconditionally, so the pool is never empty and the modulo in plan() is
  // valid.
  add(chapter, Role::Walker);
  if (chapter > 0 || place >= 3) add(chapter, Role::Runner);
  if (chapter > 0 || place >= 5) add(chapter, Role::Shooter);
  if (chapter > 0 || place >= 8) add(chapter, Role::Healer);
  if (chapter > 0 || place >= 12) add(chapter, Role::Brute);
  if (chapter >= 2 && place >= 5) add(chapter, Role::Elite);
  if (chapter > 0 && place <= 6) {  // the previous chapter's small monsters ease the new one in
    add(chapter - 1, Role::Walker);
    add(chapter - 1, Role::Runner);
  }
  return pool;
}

}  // namespace

int StagePlanner::missionOf(int stage) {
  const int chapter = chapterOf(stage);
  const int place = placeOf(stage);
  // The middle boss and the final boss use neighbouring entries, so one chapter never repeats a
  // boss mission: chapter 0 gets kBoss at place 10 and kBossInTurns at place 20.
  if (place == 10) return kBossMissions[chapter % 3];
  if (place == 20) return kBossMissions[(chapter + 1) % 3];
  return kMissionByPlace[place];
}

std::vector<StageRow> StagePlanner::plan(int stage, StagePace pace) {
  const int chapter = chapterOf(stage);
  const int place = placeOf(stage);
  const double x = rampOf(stage);
  const int mission = missionOf(stage);
  const bool bossStage = MissionType::isBoss(mission);

  int count = 4 + static_cast<int>(std::floor(14 * x)) + (place - 1) / 5;
  if (bossStage) count /= 2;  // escorts only
  // Easing cannot take an ordinary stage below three monsters, but it can strip a boss stage of
  // all its escorts, because the boss row is added separately.
  count = std::max(bossStage ? 0 : 3, count - pace.fewer);
  const int waveSize = 2 + static_cast<int>(std::floor(2 * x));
  const int waveGap = 6 - static_cast<int>(std::floor(2 * x)) + pace.extraGap;
  const int firstTurn = 2;

  std::vector<StageRow> rows;
  if (bossStage) {
    StageRow boss;
    boss.monster =
        place == 20 ? MonsterCatalog::numberOf(chapter, Role::Boss) : MonsterCatalog::numberOf(chapter, Role::Brute);
    // Negative, so the boss already stands two rows down the field at the start; it does not count
    // towards lastSpawn.
    boss.spawnTurn = -2;
    boss.boss = true;
    rows.push_back(boss);
  }
  const std::vector<int> pool = poolOf(stage);
  int lastSpawn = 0;
  for (int k = 0; k < count; ++k) {
    StageRow row;
    // Adding the stage number shifts the starting point, so stages with the same pool open with
    // different monsters.
    row.monster = pool[static_cast<std::size_t>(k + stage) % pool.size()];
    // Integer division gives a whole wave one turn: with waves of 2 and a gap of 6, four monsters
    // spawn on turns 2, 2, 8 and 8.
    row.spawnTurn = firstTurn + (k / waveSize) * waveGap;
    lastSpawn = std::max(lastSpawn, row.spawnTurn);
    rows.push_back(row);
  }

  int timeLimit = 0, turnLimit = 0;
  switch (mission) {
    case MissionType::kKillAllInTurns:
      // Counted from the last spawn, so a wider gap between waves also moves this limit back; the
      // boss limits below are fixed and do not move.
      turnLimit = lastSpawn + 24;
      break;
    case MissionType::kBossInTurns:
      turnLimit = 36;
      break;
    case MissionType::kKillAllInTurnsNoFences:
      turnLimit = lastSpawn + 20;
      break;
    case MissionType::kReachTurn:
      turnLimit = lastSpawn + 22;
      break;
    case MissionType::kKillAllInTime:
    case MissionType::kKillAllInTimeNoFences:
      // Two seconds a turn, rounded up to whole hundreds: a last spawn on turn 8 gives 68 seconds
      // and a limit of 1.
      timeLimit = static_cast<int>(std::ceil((lastSpawn + 26) * 2.0 / 100.0));
      break;
    case MissionType::kBossInTime:
      timeLimit = 1;
      break;
    default:
      break;
  }
  for (StageRow& row : rows) {
    row.stage = stage;
    row.mission = mission;
    row.timeLimit = timeLimit;
    row.turnLimit = turnLimit;
    row.crown = place == 20;
  }
  return rows;
}

}  // namespace tablegen
