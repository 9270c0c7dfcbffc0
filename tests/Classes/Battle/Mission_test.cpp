/*
 * Checks the battlefield's two answers, mission won and mission lost, for each mission type, and
 * the star scores a stage is given. A table case writes its stage rows, builds the battlefield
 * from them, runs two frames, lets the case act on the battle and then asks both questions. The
 * single tests below write several stages at once and build them one after another, so each old
 * battlefield is taken off its parent before the next is made. Stage rows have to be written
 * before the battlefield is built.
 */
#include <functional>

#include "battle_fixture.h"

namespace tw {
namespace {

// One stage with what happens in it and the two expected answers. Won and lost are stated apart,
// because an open battle is neither.
struct MissionCase {
  const char* name;
  std::vector<Row> rows;
  // Takes the base fixture because MissionTest, which is declared further down, needs this struct
  // complete for its own base class. The cases cast back to MissionTest, which holds because they
  // are only run from that fixture.
  std::function<void(BattleTest&)> drive;
  bool won;
  bool lost;
};

// GoogleTest finds this by its name and parameter types, and prints the case's name in place of
// the struct's raw bytes.
void PrintTo(const MissionCase& c, std::ostream* os) { *os << c.name; }

class MissionTest : public BattleTest, public testing::WithParamInterface<MissionCase> {
 public:
  // Sets the hit points directly, without a hit. The half second leaves time for the death
  // animation to end and the monsters to leave the field.
  void killAll() {
    for (std::size_t i = 0; i < enemyCount(); ++i) enemy(i)->getDataEnemy()->hp = 0;
    env.stepSeconds(0.5);
  }
  // Kills the boss with a missile hit, as the battlefield's missile pass refreshes the boss's hit
  // points from it.
  void killBoss() {
    for (std::size_t i = 0; i < enemyCount(); ++i)
      if (enemy(i)->getDataEnemy()->isBoss) {
        // With 1 hit point left, a single plain hit is enough whatever the boss started with.
        enemy(i)->getDataEnemy()->hp = 1;
        missileAt(enemy(i), MissileObject::kKindPlain);
      }
    env.stepFrames(2);
  }
  // Writes the turn counter alone, so a case can jump to or past a limit without playing the turns
  // between.
  void setTurn(int t) { setup()->setCURRENT_TURN(t); }
};

// A time limit of 0 counts as passed after these two frames, which is why the time loss cases need
// no action of their own.
TEST_P(MissionTest, WinAndLossTests) {
  const MissionCase& c = GetParam();
  writeTables(c.rows);
  field();
  env.stepFrames(2);
  c.drive(*this);
  EXPECT_EQ(layer->checkGameMission(), c.won);
  EXPECT_EQ(layer->checkGameFail(), c.lost);
}

// Fills the columns a case leaves out with 0. The time limit comes before the turn limit:
// r(kWalker, -1, 4, 0, 0, 5) has a limit of 5 turns, while r(kWalker, -1, 8, 0, 1) has a time
// limit of 1.
Row r(int monster, int turn, int mission, int boss = 0, int timeLimit = 0, int turnLimit = 0) {
  return Row{monster, turn, mission, boss, timeLimit, turnLimit};
}

// A negative turn puts the monster on the field from the start; the boss with turn 5 has not been
// made when the checks run, so its absence must not count as a kill.
INSTANTIATE_TEST_SUITE_P(
    Missions, MissionTest,
    testing::Values(
        MissionCase{"KillAllOpen", {r(kWalker, -1, 1), r(kTiny, -3, 1)}, [](BattleTest&) {}, false, false},
        MissionCase{"KillAllWon",
                    {r(kWalker, -1, 1), r(kTiny, -3, 1)},
                    [](BattleTest& fx) { static_cast<MissionTest&>(fx).killAll(); },
                    true,
                    false},
        MissionCase{"BossWon",
                    {r(kWalker, -1, 2), r(kBigBoss, -2, 2, 1)},
                    [](BattleTest& fx) { static_cast<MissionTest&>(fx).killBoss(); },
                    true,
                    false},
        MissionCase{
            "BossNotYetMadeIsNotWon", {r(kWalker, -1, 2), r(kBigBoss, 5, 2, 1)}, [](BattleTest&) {}, false, false},
        MissionCase{"SurviveIsNeverWon",
                    {r(kWalker, -1, 3)},
                    [](BattleTest& fx) { static_cast<MissionTest&>(fx).killAll(); },
                    false,
                    false},
        MissionCase{"TurnLimitKillAllWonAtTheLimit",
                    {r(kWalker, -1, 4, 0, 0, 5)},
                    [](BattleTest& fx) {
                      // The limit is inclusive: turn 5 of 5 can still be won, and only turn 6
                      // loses.
                      static_cast<MissionTest&>(fx).setTurn(5);
                      static_cast<MissionTest&>(fx).killAll();
                    },
                    true,
                    false},
        MissionCase{"TurnLimitPassedLost",
                    {r(kWalker, -1, 4, 0, 0, 5)},
                    [](BattleTest& fx) { static_cast<MissionTest&>(fx).setTurn(6); },
                    false,
                    true},
        MissionCase{"BossInTurnsWon",
                    {r(kBigBoss, -2, 5, 1, 0, 5)},
                    [](BattleTest& fx) { static_cast<MissionTest&>(fx).killBoss(); },
                    true,
                    false},
        MissionCase{"BossTurnsPassedLost",
                    {r(kBigBoss, -2, 5, 1, 0, 5)},
                    [](BattleTest& fx) { static_cast<MissionTest&>(fx).setTurn(6); },
                    false,
                    true},
        MissionCase{"NoFenceTurnLimitWon",
                    {r(kTiny, -1, 6, 0, 0, 5)},
                    [](BattleTest& fx) { static_cast<MissionTest&>(fx).killAll(); },
                    true,
                    false},
        MissionCase{"NoFenceTurnLimitLost",
                    {r(kTiny, -1, 6, 0, 0, 5)},
                    [](BattleTest& fx) { static_cast<MissionTest&>(fx).setTurn(6); },
                    false,
                    true},
        MissionCase{"SurviveTurnsOpen",
                    {r(kWalker, -1, 7, 0, 0, 3)},
                    [](BattleTest& fx) { static_cast<MissionTest&>(fx).setTurn(2); },
                    false,
                    false},
        MissionCase{"SurviveTurnsWon",
                    {r(kWalker, -1, 7, 0, 0, 3)},
                    [](BattleTest& fx) { static_cast<MissionTest&>(fx).setTurn(3); },
                    true,
                    false},
        MissionCase{"TimeKillAllWon",
                    {r(kWalker, -1, 8, 0, 1)},
                    [](BattleTest& fx) { static_cast<MissionTest&>(fx).killAll(); },
                    true,
                    false},
        MissionCase{"TimePassedLost", {r(kWalker, -1, 8, 0, 0)}, [](BattleTest&) {}, false, true},
        MissionCase{"BossInTimeWon",
                    {r(kBigBoss, -2, 9, 1, 1)},
                    [](BattleTest& fx) { static_cast<MissionTest&>(fx).killBoss(); },
                    true,
                    false},
        MissionCase{"BossTimePassedLost", {r(kBigBoss, -2, 9, 1, 0)}, [](BattleTest&) {}, false, true},
        MissionCase{"NoFenceTimeWon",
                    {r(kTiny, -1, 10, 0, 1)},
                    [](BattleTest& fx) { static_cast<MissionTest&>(fx).killAll(); },
                    true,
                    false},
        MissionCase{"NoFenceTimeLost", {r(kTiny, -1, 10, 0, 0)}, [](BattleTest&) {}, false, true},
        MissionCase{"UnknownTypeNeverWon",
                    {r(kTiny, -1, 11)},
                    [](BattleTest& fx) { static_cast<MissionTest&>(fx).killAll(); },
                    false,
                    false}),
    [](const testing::TestParamInfo<MissionCase>& param) { return std::string(param.param.name); });

// Mission type and stage number run together from 1 to 10. The limits of 5 in time and 50 in turns
// are not reached, so the first check finds no loss and the second can only come from the monster
// placed on row 22.
TEST_F(BattleTest, TheFenceLineLosesEveryMission) {
  std::vector<std::vector<Row>> stages;
  for (int mission = 1; mission <= 10; ++mission) stages.push_back({Row{kWalker, -1, mission, 0, 5, 50}});
  writeStages(stages);
  for (int mission = 1; mission <= 10; ++mission) {
    SCOPED_TRACE(mission);
    field(mission);
    EXPECT_FALSE(layer->checkGameFail());
    place(enemy(0), 3, 22);
    EXPECT_TRUE(layer->checkGameFail());
    // Types 3, 6 and 10 are played without fences, so there the first wall is null.
    EXPECT_EQ(mission == 3 || mission == 6 || mission == 10, wall(0) == nullptr);
    layer->removeFromParent();
  }
}

TEST_F(BattleTest, WinAndLossInOneStepIsAWin) {
  // Surviving 0 turns is fulfilled at once, while the walker on row 22 loses the battle in the
  // same moment.
  writeTables({Row{kWalker, -1, 7, 0, 0, 0}});
  field();
  place(enemy(0), 2, 22);
  // Neither check rules out the other, so a caller that wants the win to count has to ask for it
  // first.
  EXPECT_TRUE(layer->checkGameMission());
  EXPECT_TRUE(layer->checkGameFail());
}

TEST_F(BattleTest, StarScoresInSinglePrecision) {
  struct Case {
    std::vector<Row> rows;
    int one, two, three;
  };
  // The first star is 20.8 times the stage's weighted hit points, the second 1.3 times and the
  // third 1.7 times that, with fractions cut off. For the first case 12 x 20.8 = 249.6 gives 249,
  // then 324.48 gives 324 and 424.32 gives 424.
  const Case cases[] = {
      {{Row{kTiny, 2}, Row{kBigBoss, 4}}, 249, 324, 424},  // 5 + 10 x 0.7 = 12
      {{Row{kWalker, 2}}, 520, 676, 883},                  // 42.5 x 20.8 falls just short of 884
      {{Row{kTank, 2}, Row{kTank, 3}}, 34944, 45427, 59404},
  };
  std::vector<std::vector<Row>> stages;
  for (const Case& c : cases) stages.push_back(c.rows);
  writeStages(stages);
  int stage = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(stage);
    // There is no battlefield yet on the first pass.
    if (layer) layer->removeFromParent();
    // Stages count from 1, so the counter goes up before use; the trace above shows the number
    // from 0.
    field(++stage);
    EXPECT_EQ(setup()->getACHIEVE1_SCORE(), c.one);
    EXPECT_EQ(setup()->getACHIEVE2_SCORE(), c.two);
    EXPECT_EQ(setup()->getACHIEVE3_SCORE(), c.three);
  }
}

}  // namespace
}  // namespace tw
