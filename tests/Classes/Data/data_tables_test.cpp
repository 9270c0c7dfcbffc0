// The shipped data tables meet every rule their readers rely on; each rule is shown to catch a
// small table that breaks it.
#include <json/json.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "data_table_checker.h"
#include "support/engine_test.h"

namespace {

using tw::datacheck::Rule;
using tw::datacheck::Tables;
using tw::datacheck::Violation;

// Uses EXPECT, since ASSERT needs a function that returns void. After a failure the caller still
// gets a value, and the checks that follow may then report further faults.
Json::Value parseFile(const std::string& name) {
  const std::string path = std::string(TW_SOURCE_DIR) + "/resources/Data/" + name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path << " cannot be read";
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Json::Value value;
  Json::Reader reader;
  EXPECT_TRUE(reader.parse(text, value)) << path << ": " << reader.getFormattedErrorMessages();
  return value;
}

// The order must match the fields of Tables. All six have the same type, so two swapped files
// would still compile. Each call reads the files again.
Tables shippedTables() {
  return {parseFile("data_stage.json"), parseFile("data_monster.json"),  parseFile("data_fence.json"),
          parseFile("data_atk.json"),   parseFile("data_infinity.json"), parseFile("data_string.json")};
}

std::string describe(const std::vector<Violation>& violations) {
  std::ostringstream out;
  for (const Violation& v : violations) out << tw::datacheck::ruleName(v.rule) << ": " << v.detail << "\n";
  return out.str();
}

// Does not check the number of columns, so that a case can build a row of the wrong length.
Json::Value row(std::initializer_list<int> columns) {
  Json::Value r(Json::arrayValue);
  for (int c : columns) r.append(c);
  return r;
}

// Smallest tables that pass: one walker row per stage, with a boss stage (10), a turn-limited
// kill-all stage (20), a time-limited one (30), a two-row stage (7) and a 19-row infinity group.
Tables validTables() {
  Tables t;
  t.stage = Json::Value(Json::arrayValue);
  for (int stage = 1; stage <= 160; ++stage) {
    if (stage == 10) {
      // The boss row comes first and its escort directly after it; the broken cases reach them as
      // firstRowOf(t, 10) and the index after that.
      t.stage.append(row({10, 2, -2, 2, 1, 0, 0, 0}));
      t.stage.append(row({10, 1, 3, 2, 0, 0, 0, 0}));
    } else if (stage == 20) {
      // Both rows hold the same limit of 10 turns and spawn at turns 1 and 5, well inside it.
      t.stage.append(row({20, 1, 1, 4, 0, 0, 10, 1}));
      t.stage.append(row({20, 1, 5, 4, 0, 0, 10, 1}));
    } else if (stage == 30) {
      // Time limit 1 gives a bound of 100, and a spawn at turn 5 comes to 7.
      t.stage.append(row({30, 1, 5, 8, 0, 1, 0, 0}));
    } else {
      t.stage.append(row({stage, 1, 1, 1, 0, 0, 0, 0}));
    }
    // The second row of stage 7 differs from the first only in its spawn turn, so the comparison
    // between rows has something to accept.
    if (stage == 7) t.stage.append(row({7, 1, 2, 1, 0, 0, 0, 0}));
  }
  t.monster = Json::Value(Json::arrayValue);
  for (int n = 1; n <= 55; ++n) {
    Json::Value m;
    m["DATAENEMY_NO"] = n;
    m["DATAENEMY_HP"] = 10;
    m["DATAENEMY_CLASS"] = 1;
    m["DATAENEMY_SIZE"] = 1;
    m["IMG_FORMAT"] = "m_%03d.png";
    m["DATAENEMY_COLLECT"] = 100;
    t.monster.append(m);
  }
  t.fence = Json::Value(Json::arrayValue);
  for (int level = 1; level <= 6; ++level) {
    Json::Value f;
    f["DATAFENCE_HP"] = 100 * level;
    f["IMG_FORMAT"] = "f_%d.png";
    // The top level has price 0, as no upgrade starts from it.
    f["DATAFENCE_GOLD"] = level < 6 ? 1000 : 0;
    f["DATAFENCE_UPGRADE"] = level < 6 ? 100 : 0;
    t.fence.append(f);
  }
  t.atk = Json::Value(Json::arrayValue);
  // append returns a reference to the new element, so the member is set inside the table.
  t.atk.append(Json::Value(Json::objectValue))["USER_DATA_ATK"] = 10;
  t.infinity = Json::Value(Json::arrayValue);
  for (int i = 0; i < 20; ++i) {
    Json::Value w;
    // Rows 0 to 18 form the longest allowed group, and row 19 starts the next. Changing the period
    // of row 19 to 1 makes a group of exactly 20.
    w["INFINITY_PERIOD"] = i < 19 ? 1 : 2;
    w["INFINITY_MONSTER_NO"] = 1 + i % 3;
    w["INFINITY_MONSTER_CNT"] = 1;
    t.infinity.append(w);
  }
  t.string = Json::Value(Json::arrayValue);
  // Fills indexes 0 to 204, the highest one in use, so that removing the last entry breaks one use
  // and nothing else.
  for (int i = 0; i <= 204; ++i) t.string.append(Json::Value(Json::objectValue))["STR_ENG"] = "-";
  for (const tw::datacheck::StringUse& use : tw::datacheck::stringUses()) {
    std::string text = "text";
    // Builds the text from the expected conversions: "dsss" becomes "text %d %s %s %s", and a
    // plain use stays "text". Any letter other than 'd' becomes "%s", which fits as long as
    // stringUses holds only 'd' and 's'.
    for (const char* c = use.conversions; *c; ++c) text += *c == 'd' ? " %d" : " %s";
    t.string[use.index]["STR_ENG"] = text;
  }
  return t;
}

// Index of the first stage row of a stage in validTables().
Json::ArrayIndex firstRowOf(const Tables& t, int stage) {
  // A search is needed because stages 7, 10 and 20 have two rows, which shifts the later ones:
  // stage 8 is at index 8, but stage 20 is at 21.
  for (Json::ArrayIndex i = 0; i < t.stage.size(); ++i) {
    if (t.stage[i][0].asInt() == stage) return i;
  }
  // An unknown stage falls back to the first row of the table, so callers must name a stage that
  // is present.
  return 0;
}

// One way to break validTables() and the single rule that must then be reported. The name becomes
// part of the test name, so it must be unique and hold only letters, digits and underscores.
struct BrokenCase {
  const char* name;
  std::function<void(Tables&)> breakIt;
  Rule rule;
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

// Later rows move down by one. In a table read by position, removing a row other than the last
// would also shift the numbers of the rows after it and break more than one rule.
void removeRow(Json::Value& table, Json::ArrayIndex index) {
  Json::Value removed;
  table.removeIndex(index, &removed);
}

// Each change must cause exactly one violation, so some cases touch a second value to keep another
// rule from firing as well.
const BrokenCase kBrokenCases[] = {
    {"StageTableNotArray", [](Tables& t) { t.stage = Json::Value(Json::objectValue); }, Rule::TableShape},
    {"StageRowOfSixColumns",
     [](Tables& t) {
       // Stage 7 keeps its two good rows, so the bad one is not also reported as a missing stage.
       t.stage.append(row({7, 1, 2, 1, 0, 0}));
     },
     Rule::StageRowShape},
    {"StageRowWithText",
     [](Tables& t) {
       Json::Value r = row({7, 1, 2, 1, 0, 0, 0, 0});
       // The row keeps its 8 columns, so only the type of this one is wrong.
       r[1] = "1";
       t.stage.append(r);
     },
     Rule::StageRowShape},
    {"Stage161",
     [](Tables& t) {
       t.stage.append(row({161, 1, 1, 1, 0, 0, 0, 0}));
     },
     Rule::StageNumberRange},
    {"Stage77Missing", [](Tables& t) { removeRow(t.stage, firstRowOf(t, 77)); }, Rule::StageMissing},
    {"StageRowsDisagreeOnMission",
     [](Tables& t) {
       // Mission and turn limit both differ, yet the row is reported once. The stage is still
       // judged by its first row, so mission 4 brings in no limit check.
       t.stage.append(row({7, 1, 3, 4, 0, 0, 30, 0}));
     },
     Rule::StageRowsDisagree},
    {"StageRowsDisagreeOnCrown",
     [](Tables& t) {
       t.stage.append(row({7, 1, 3, 1, 0, 0, 0, 1}));
     },
     Rule::StageRowsDisagree},
    {"Mission3NeverWon", [](Tables& t) { t.stage[firstRowOf(t, 5)][3] = 3; }, Rule::MissionNotWinnable},
    {"Mission11NeverWon", [](Tables& t) { t.stage[firstRowOf(t, 5)][3] = 11; }, Rule::MissionNotWinnable},
    {"SpawnTurn0", [](Tables& t) { t.stage[firstRowOf(t, 6)][2] = 0; }, Rule::SpawnTurnZero},
    {"BossMissionWithoutBoss", [](Tables& t) { t.stage[firstRowOf(t, 10)][4] = 0; }, Rule::BossRowCount},
    {"BossMissionWithTwoBosses",
     [](Tables& t) {
       const Json::ArrayIndex escort = firstRowOf(t, 10) + 1;
       t.stage[escort][4] = 1;
       // Puts the second boss on the field before the start; with its old spawn turn of 3 it would
       // also break the BossNotOnField rule.
       t.stage[escort][2] = -1;
     },
     Rule::BossRowCount},
    {"BossSpawnsAfterStart", [](Tables& t) { t.stage[firstRowOf(t, 10)][2] = 2; }, Rule::BossNotOnField},
    {"TurnLimit0",
     [](Tables& t) {
       t.stage[firstRowOf(t, 20)][6] = 0;
       // Both rows must change, or they would disagree on the limit and add a second violation.
       t.stage[firstRowOf(t, 20) + 1][6] = 0;
     },
     Rule::LimitUnreachable},
    {"SpawnAfterTurnLimit", [](Tables& t) { t.stage[firstRowOf(t, 20) + 1][2] = 11; }, Rule::LimitUnreachable},
    {"TimeLimit0", [](Tables& t) { t.stage[firstRowOf(t, 30)][5] = 0; }, Rule::LimitUnreachable},
    {"SpawnAfterTimeLimit", [](Tables& t) { t.stage[firstRowOf(t, 30)][2] = 72; }, Rule::LimitUnreachable},
    {"StageMonster56", [](Tables& t) { t.stage[firstRowOf(t, 8)][1] = 56; }, Rule::MonsterNumberRange},
    {"StageMonster0", [](Tables& t) { t.stage[firstRowOf(t, 8)][1] = 0; }, Rule::MonsterNumberRange},
    {"MonsterTableOf54", [](Tables& t) { removeRow(t.monster, 54); }, Rule::MonsterTableSize},
    {"MonsterNumberMismatch", [](Tables& t) { t.monster[3]["DATAENEMY_NO"] = 5; }, Rule::MonsterNumberMismatch},
    {"MonsterHp0", [](Tables& t) { t.monster[3]["DATAENEMY_HP"] = 0; }, Rule::MonsterHp},
    {"MonsterHpMissing", [](Tables& t) { t.monster[3].removeMember("DATAENEMY_HP"); }, Rule::MonsterHp},
    {"MonsterClass0", [](Tables& t) { t.monster[3]["DATAENEMY_CLASS"] = 0; }, Rule::MonsterClass},
    {"MonsterClass5", [](Tables& t) { t.monster[3]["DATAENEMY_CLASS"] = 5; }, Rule::MonsterClass},
    {"MonsterSize3", [](Tables& t) { t.monster[3]["DATAENEMY_SIZE"] = 3; }, Rule::MonsterSize},
    {"MonsterSize0", [](Tables& t) { t.monster[3]["DATAENEMY_SIZE"] = 0; }, Rule::MonsterSize},
    {"MonsterImageWithoutConversion", [](Tables& t) { t.monster[3]["IMG_FORMAT"] = "m.png"; },
     Rule::MonsterImageFormat},
    {"MonsterImageWithTwoConversions", [](Tables& t) { t.monster[3]["IMG_FORMAT"] = "m_%03d_%03d.png"; },
     Rule::MonsterImageFormat},
    {"MonsterImageWithText", [](Tables& t) { t.monster[3]["IMG_FORMAT"] = "m_%s.png"; }, Rule::MonsterImageFormat},
    {"MonsterImageWithLong", [](Tables& t) { t.monster[3]["IMG_FORMAT"] = "m_%ld.png"; }, Rule::MonsterImageFormat},
    {"MonsterImageWithStarWidth", [](Tables& t) { t.monster[3]["IMG_FORMAT"] = "m_%*d.png"; },
     Rule::MonsterImageFormat},
    {"MonsterImageMissing", [](Tables& t) { t.monster[3].removeMember("IMG_FORMAT"); }, Rule::MonsterImageFormat},
    {"MonsterCollectMissing", [](Tables& t) { t.monster[3].removeMember("DATAENEMY_COLLECT"); }, Rule::MonsterCollect},
    {"FenceTableOf5", [](Tables& t) { removeRow(t.fence, 5); }, Rule::FenceTableSize},
    {"FenceHp0", [](Tables& t) { t.fence[2]["DATAFENCE_HP"] = 0; }, Rule::FenceHp},
    {"FenceImageWithoutConversion", [](Tables& t) { t.fence[2]["IMG_FORMAT"] = "f.png"; }, Rule::FenceImageFormat},
    {"FenceGoldNegative", [](Tables& t) { t.fence[2]["DATAFENCE_GOLD"] = -1; }, Rule::FencePrice},
    {"FenceUpgradeMissing", [](Tables& t) { t.fence[4].removeMember("DATAFENCE_UPGRADE"); }, Rule::FencePrice},
    {"AttackTableEmpty", [](Tables& t) { t.atk = Json::Value(Json::arrayValue); }, Rule::AttackTableEmpty},
    {"Attack0", [](Tables& t) { t.atk[0]["USER_DATA_ATK"] = 0; }, Rule::AttackValue},
    {"InfinityTableEmpty", [](Tables& t) { t.infinity = Json::Value(Json::arrayValue); }, Rule::InfinityEmpty},
    {"InfinityCountsAll0",
     [](Tables& t) {
       // A count of 0 is valid in a single row, so only the total breaks a rule.
       for (Json::Value& w : t.infinity) w["INFINITY_MONSTER_CNT"] = 0;
     },
     Rule::InfinityEmpty},
    {"InfinityMonster0", [](Tables& t) { t.infinity[4]["INFINITY_MONSTER_NO"] = 0; }, Rule::MonsterNumberRange},
    {"InfinityCountNegative", [](Tables& t) { t.infinity[4]["INFINITY_MONSTER_CNT"] = -1; }, Rule::InfinityCount},
    {"InfinityGroupOf20", [](Tables& t) { t.infinity[19]["INFINITY_PERIOD"] = 1; }, Rule::InfinityGroupLength},
    {"String204Missing", [](Tables& t) { removeRow(t.string, 204); }, Rule::StringEntryMissing},
    {"String82NotText", [](Tables& t) { t.string[82]["STR_ENG"] = 5; }, Rule::StringEntryMissing},
    {"String12WithoutNumber", [](Tables& t) { t.string[12]["STR_ENG"] = "HP"; }, Rule::StringPlaceholders},
    {"String12WithText", [](Tables& t) { t.string[12]["STR_ENG"] = "HP %s"; }, Rule::StringPlaceholders},
    {"String50WithOneText", [](Tables& t) { t.string[50]["STR_ENG"] = "Buy %s coins?"; }, Rule::StringPlaceholders},
    {"String169Swapped", [](Tables& t) { t.string[169]["STR_ENG"] = "%s stage %d"; }, Rule::StringPlaceholders},
    {"String170WithTwoTexts", [](Tables& t) { t.string[170]["STR_ENG"] = "%d %s %s"; }, Rule::StringPlaceholders},
    {"String0WithNumber", [](Tables& t) { t.string[0]["STR_ENG"] = "Restored %d"; }, Rule::StringPlaceholders},
    {"String0WithPercentSign", [](Tables& t) { t.string[0]["STR_ENG"] = "100% restored"; }, Rule::StringPlaceholders},
    {"String69WithDanglingPercent", [](Tables& t) { t.string[69]["STR_ENG"] = "%dh %"; }, Rule::StringPlaceholders},
};

class ShippedDataTablesTest : public tw::EngineTest {};

TEST_F(ShippedDataTablesTest, ShippedTablesMeetEveryRule) {
  const std::vector<Violation> violations = tw::datacheck::checkTables(shippedTables());
  EXPECT_TRUE(violations.empty()) << describe(violations);
}

// Compares for equality, so it fails when a winnable mission no longer occurs in the shipped
// stages, which the checker itself accepts. It reads column 3 without a shape test and relies on
// well-formed rows.
TEST_F(ShippedDataTablesTest, ShippedStagesUseEveryMissionThatCanBeWon) {
  const Tables t = shippedTables();
  std::set<int> missions;
  for (const Json::Value& r : t.stage) missions.insert(r[3].asInt());
  EXPECT_EQ(missions, (std::set<int>{1, 2, 4, 5, 6, 7, 8, 9, 10}));
}

// Baseline for the broken cases: if the fixture broke a rule by itself, their counts of one would
// mean nothing.
TEST_F(ShippedDataTablesTest, FixtureTablesMeetEveryRule) {
  const std::vector<Violation> violations = tw::datacheck::checkTables(validTables());
  EXPECT_TRUE(violations.empty()) << describe(violations);
}

// Takes its parameter through WithParamInterface because the fixture already has EngineTest as its
// base.
class BrokenDataTableTest : public tw::EngineTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenDataTableTest, YieldsExactlyItsViolation) {
  // Fresh tables for each case, so that no change carries over to the next.
  Tables t = validTables();
  GetParam().breakIt(t);
  const std::vector<Violation> violations = tw::datacheck::checkTables(t);
  // ASSERT, not EXPECT: with an empty list the next line would read an element that does not
  // exist.
  ASSERT_EQ(violations.size(), 1u) << describe(violations);
  EXPECT_EQ(violations[0].rule, GetParam().rule) << describe(violations);
}

// Gives the cases readable names in place of running numbers, so a single one can be picked with a
// test filter.
std::string caseName(const ::testing::TestParamInfo<BrokenCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(EachRule, BrokenDataTableTest, ::testing::ValuesIn(kBrokenCases), caseName);

struct FormatCase {
  const char* format;
  const char* conversions;  // nullptr: malformed
};

class DataTablePrintfTest : public tw::EngineTest {};

TEST_F(DataTablePrintfTest, ReadsTheConversionsACallerFills) {
  // In "50% off" the space is read as a flag and the 'o' as an octal conversion, hence "x". This
  // is why plain texts are searched for '%' directly and not judged by conversionsOf alone.
  const FormatCase cases[] = {
      {"plain", ""},    {"%d", "d"},         {"HP %d", "d"},          {"%03d", "d"},   {"%-5i", "d"},
      {"100%%", ""},    {"%s and %s", "ss"}, {"%d %s %s %s", "dsss"}, {"%ld", "L"},    {"%lld", "L"},
      {"%x", "x"},      {"%u", "u"},         {"%.2f", "f"},           {"%5.1s", "s"},  {"%", nullptr},
      {"%*d", nullptr}, {"%n", nullptr},     {"50% off", "x"},        {"%q", nullptr}, {"end %l", nullptr},
  };
  for (const FormatCase& c : cases) {
    const std::optional<std::string> got = tw::datacheck::conversionsOf(c.format);
    // Must be tested first, because a std::string cannot be built from a null pointer.
    if (c.conversions == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.format;
    } else {
      // An empty optional never equals a string, so a format wrongly taken as malformed fails
      // here, even where "" is expected.
      EXPECT_EQ(got, std::string(c.conversions)) << c.format;
    }
  }
}

}  // namespace
