/*
 * Turns stage, monster, fence, attack, wave and string data into JSON texts keyed by file name.
 * buildGameTables plays one simulated player through the stages in order: the player's attack sets
 * a chapter's monsters, each stage is planned and eased against that attack, and its clear then
 * feeds the player's progress. Because of this feedback, the order of chapters and stages shapes
 * the result. The table functions only format data, so the stage and monster tables are written
 * after the loop.
 */
#include "game_tables.h"

#include <cstdio>

#include "Data/MissionType.h"
#include "json_writer.h"
#include "monster_catalog.h"
#include "player_model.h"
#include "stage_planner.h"
#include "string_texts.h"
#include "win_model.h"

namespace tablegen {

namespace {

// The level is not stored: it is the row's position in kFenceLevels counted from 1, so reordering
// rows renumbers the fences.
struct FenceLevel {
  const char* name;
  int hp;
  int gold;     // base price of raising a fence from this level
  int upgrade;  // added for each fence already above this level
};

// Levels 1 to 6; level 6 is the top, so its prices are never asked.
constexpr FenceLevel kFenceLevels[] = {
    {"Wooden Fence", 100, 1000, 100}, {"Reinforced Fence", 150, 2500, 250}, {"Stone Wall", 220, 5000, 500},
    {"Iron Wall", 320, 10000, 1000},  {"Steel Rampart", 460, 20000, 2000},  {"Crystal Rampart", 650, 0, 0},
};

// Only the level is filled in here. The second %03d is appended after snprintf so that it survives
// as a placeholder: level 3 gives game_fence_003_%03d.png.
std::string fenceImageFormat(int level) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "game_fence_%03d_", level);
  return std::string(buffer) + "%03d.png";
}

// The least margin a stage is eased to: 5 at stage 1 down to 2.5 at stage 160, so that the
// stages grow harder steadily.
double targetMargin(int stage) { return 5.0 - 2.5 * (stage - 1) / 159.0; }

// Counts a monster once for each row it appears in. Class 4 weighs 0.7, so 80 hit points add 56;
// the class decides, not the row's boss flag.
double starSum(const std::vector<StageRow>& rows, const MonsterCatalog& monsters) {
  double sum = 0;
  for (const StageRow& row : rows) {
    const Monster& m = monsters.at(row.monster);
    sum += m.monsterClass == 4 ? m.hp * 0.7 : m.hp;
  }
  return sum;
}

// Rows are bare arrays without keys, so a column is known by its position alone; inserting one
// shifts the meaning of those after it.
std::string stageTable(const std::vector<StageRow>& rows) {
  std::vector<std::string> lines;
  for (const StageRow& r : rows) {
    lines.push_back("[" + std::to_string(r.stage) + ", " + std::to_string(r.monster) + ", " +
                    std::to_string(r.spawnTurn) + ", " + std::to_string(r.mission) + ", " +
                    std::to_string(r.boss ? 1 : 0) + ", " + std::to_string(r.timeLimit) + ", " +
                    std::to_string(r.turnLimit) + ", " + std::to_string(r.crown ? 1 : 0) + "]");
  }
  return jsonArrayOfLines(lines);
}

std::string monsterTable(const MonsterCatalog& monsters) {
  std::vector<std::string> lines;
  for (const Monster& m : monsters.all()) {
    lines.push_back(JsonObjectLine()
                        .add("DATAENEMY_NO", m.number)
                        .add("DATAENEMY_TYPE", m.type)
                        .add("DATAENEMY_RANGE", m.range)
                        .add("DATAENEMY_NAME", m.name)
                        .add("DATAENEMY_CLASS", m.monsterClass)
                        .add("DATAENEMY_HP", m.hp)
                        .add("DATAENEMY_ATK", m.attack)
                        .add("DATAENEMY_MOVEMENT", m.movement)
                        .add("DATAENEMY_HITTURN", m.hitTurn)
                        .add("DATAENEMY_SIZE", m.size)
                        .add("MISSILE_IMG", m.missileImage)
                        .add("IMG_FORMAT", m.imageFormat)
                        .add("SE_FORMAT", m.soundFormat)
                        .add("DATAENEMY_CNAME", m.displayName)
                        .add("DATAENEMY_COLLECT", m.collect)
                        .text());
  }
  return jsonArrayOfLines(lines);
}

std::string fenceTable() {
  std::vector<std::string> lines;
  int level = 0;
  for (const FenceLevel& f : kFenceLevels) {
    ++level;
    lines.push_back(JsonObjectLine()
                        .add("DATAFENCE_NO", level)
                        .add("DATAFENCE_NAME", f.name)
                        .add("DATAFENCE_CLASS", level)
                        .add("DATAFENCE_HP", f.hp)
                        .add("DATAFENCE_GOLD", f.gold)
                        .add("DATAFENCE_UPGRADE", f.upgrade)
                        .add("IMG_FORMAT", fenceImageFormat(level))
                        .add("SE_FORMAT", "")
                        .text());
  }
  return jsonArrayOfLines(lines);
}

std::string attackTable() {
  std::vector<std::string> lines;
  for (int level = 1; level <= PlayerModel::kLevels; ++level) {
    lines.push_back(JsonObjectLine().add("USER_DATA_ATK", PlayerModel::attackAtLevel(level)).text());
  }
  return jsonArrayOfLines(lines);
}

// 40 wave groups, five per chapter, each stronger than the one before; group g has period g + 1.
std::string infinityTable() {
  std::vector<std::string> lines;
  // Group 14 is chapter 2, step 4: 6 walkers, 3 runners, 3 shooters and one each of healer, brute,
  // elite and boss, written with period 15. The halves are integer divisions, so runners go 1, 1,
  // 2, 2, 3 over the steps.
  for (int group = 0; group < 40; ++group) {
    const int chapter = group / 5;
    const int step = group % 5;
    // An absent role leaves no line. The elite still needs its chapter test below, because
    // numberOf throws for it in chapters 0 and 1.
    auto slot = [&](Role role, int count) {
      if (count <= 0) return;
      lines.push_back(JsonObjectLine()
                          .add("INFINITY_PERIOD", group + 1)
                          .add("INFINITY_MONSTER_NO", MonsterCatalog::numberOf(chapter, role))
                          .add("INFINITY_MONSTER_CNT", count)
                          .text());
    };
    slot(Role::Walker, 2 + step);
    slot(Role::Runner, 1 + step / 2);
    slot(Role::Shooter, step >= 1 ? 1 + step / 2 : 0);
    slot(Role::Healer, step >= 2 ? 1 : 0);
    slot(Role::Brute, step >= 3 ? 1 : 0);
    if (chapter >= 2) slot(Role::Elite, step >= 2 ? 1 : 0);
    slot(Role::Boss, step == 4 ? 1 : 0);
  }
  return jsonArrayOfLines(lines);
}

// No index is written, so a text is identified only by its place in stringTexts().
std::string stringTable() {
  std::vector<std::string> lines;
  for (const std::string& text : stringTexts()) lines.push_back(JsonObjectLine().add("STR_ENG", text).text());
  return jsonArrayOfLines(lines);
}

}  // namespace

GameTables buildGameTables() {
  GameTables tables;
  MonsterCatalog monsters;
  PlayerModel player;
  std::vector<StageRow> allRows;
  for (int chapter = 0; chapter < MonsterCatalog::kChapters; ++chapter) {
    // Hit points are fixed from the attack reached at the chapter's start; levels gained within
    // its 20 stages leave them unchanged. The margins and star sums below look these monsters up.
    monsters.buildChapter(chapter, player.attack());
    if (chapter == 2) monsters.buildTutorialBoss();
    for (int place = 1; place <= 20; ++place) {
      const int stage = chapter * 20 + place;
      const double target = targetMargin(stage);
      std::vector<StageRow> rows;
      double margin = 0;
      StagePace pace;
      // Gaps widen before monsters are left out: fewer 0 tries gaps 0 to 6, then fewer 1 starts
      // again at gap 0. Both conditions stop at the first margin reaching the target, so rows,
      // margin and pace belong to the same attempt. Starting at margin 0, below every target,
      // guarantees at least one plan. If no attempt suffices, the last one stays.
      for (int fewer = 0; fewer <= 30 && margin < target; ++fewer) {
        for (int extraGap = 0; extraGap <= 6 && margin < target; ++extraGap) {
          pace = {extraGap, fewer};
          rows = StagePlanner::plan(stage, pace);
          margin = WinModel::margin(rows, monsters, WinModel::kHitsPerTurn * player.attack());
        }
      }
      // Filled before addClear, so level and attack are those the player arrives with. Reading the
      // mission requires a plan with at least one row.
      StageBalance balance;
      balance.stage = stage;
      balance.mission = rows.front().mission;
      balance.rows = static_cast<int>(rows.size());
      balance.playerLevel = player.level();
      balance.playerAttack = player.attack();
      balance.margin = margin;
      balance.extraGap = pace.extraGap;
      balance.fewer = pace.fewer;
      tables.balance.push_back(balance);
      // A survival stage is won without killing everything: count half of its monsters.
      player.addClear(starSum(rows, monsters) * (balance.mission == MissionType::kReachTurn ? 0.5 : 1.0));
      allRows.insert(allRows.end(), rows.begin(), rows.end());
    }
  }
  tables.files["data_stage.json"] = stageTable(allRows);
  tables.files["data_monster.json"] = monsterTable(monsters);
  tables.files["data_fence.json"] = fenceTable();
  tables.files["data_atk.json"] = attackTable();
  tables.files["data_infinity.json"] = infinityTable();
  tables.files["data_string.json"] = stringTable();
  return tables;
}

}  // namespace tablegen
