/*
 * Checks what hits, items and turns do to monsters: damage, element marks, stun, poison,
 * knock-back, splash, healing, death and sounds. Some tests hand a monster a missile that is not
 * on the field and read the result at once; others put missiles or item targets on the battlefield
 * and step the clock until its own pass has dealt with them. Data such as hit points and row often
 * changes ahead of the picture, so positions and bars are read only after further frames. The last
 * test turns on the tutorial setting and checks that monsters then deal with the tutorial's
 * battlefield and HUD.
 */
#include <cmath>

#include "Tutorial/TBattleLayer.h"
#include "Tutorial/TGameHudLayer.h"
#include "battle_fixture.h"
#include "eng/progress_bar.h"
#include "eng/sprite.h"

namespace tw {
namespace {

// Monsters are addressed by their place in the battlefield's list, so an index holds only until a
// dead monster is removed.
class MonsterHitTest : public BattleTest {
 protected:
  // A battlefield with the given monsters standing at the given cells (first frame run).
  void standing(const std::vector<std::pair<int, BattleCell>>& monsters) {
    std::vector<Row> rows;
    // Each monster gets a negative turn of its own (-1, -2, -3 and so on), so that all are on the
    // field from the start. The loop below relies on the list keeping the order of the rows.
    for (std::size_t i = 0; i < monsters.size(); ++i) rows.push_back(Row{monsters[i].first, -1 - static_cast<int>(i)});
    writeTables(rows);
    field();
    for (std::size_t i = 0; i < monsters.size(); ++i) place(enemy(i), monsters[i].second.lane, monsters[i].second.row);
    env.stepFrames(1);
  }
  // A fresh missile of kind (type 1) that no monster has seen, not on the field's lists.
  MissileObject* loose(int kind, int type = 1) {
    MissileObject* m = MissileObject::create(Json::Value(0));
    m->setMissile(kind, type);
    // A new tag for each missile keeps a monster, which refuses a repeat of its last missile, from
    // taking two of them for one.
    m->setTag(++looseTags);
    return m;
  }
  float hp(std::size_t i) const { return enemy(i)->getDataEnemy()->hp; }
  int looseTags = 1000;
};

// Two hits in a row on one monster: the first leaves a mark, the second meets it.
struct ElementCase {
  const char* name;
  int first, second;  // kinds of two hits
  float secondDamage;
  int markAfter;
  // Marks 1, 2 and 3 show the wind, fire and earth frames in that order, so the frame names do not
  // match the element words in the case names.
  const char* icon;  // frame of the element icon after the second hit, "" none
};

class ElementTest : public MonsterHitTest, public testing::WithParamInterface<ElementCase> {};

// The tank's 1200 hit points outlast both hits, so it ends in the hit state and not dying.
TEST_P(ElementTest, MarksPairWithTheirElement) {
  const ElementCase& c = GetParam();
  addFrames({"element_wind_icon.png", "element_fire_icon.png", "element_earth_icon.png", "element_water_icon.png"});
  standing({{kTank, {3, 10}}});
  ASSERT_TRUE(enemy(0)->onHit(loose(c.first)));
  // Read after the first hit, so that the difference holds the second hit's damage alone.
  const float before = hp(0);
  ASSERT_TRUE(enemy(0)->onHit(loose(c.second)));
  EXPECT_NEAR(before - hp(0), c.secondDamage, 1e-4);
  EXPECT_EQ(enemy(0)->getElement(), c.markAfter);
  EXPECT_EQ(enemy(0)->getElementIcon()->frameName(), c.icon);
  EXPECT_EQ(enemy(0)->getState(), EnemyObject::kStateHit);
}

// Kind 3 answers mark 1, 1 answers 2, 4 answers 3 and 2 answers 4. An answered mark multiplies the
// damage by 1.8 and is used up: 7 x 1.8 = 12.6, mark 0. The same kind again does plain damage and
// the mark stays.
INSTANTIATE_TEST_SUITE_P(Marks, ElementTest,
                         testing::Values(ElementCase{"WindOnFireMark", 1, 3, 7 * 1.8f, 0, ""},
                                         ElementCase{"FireOnWaterMark", 2, 1, 11 * 1.8f, 0, ""},
                                         ElementCase{"EarthOnWindMark", 3, 4, 8 * 1.8f, 0, ""},
                                         ElementCase{"WaterOnEarthMark", 4, 2, 5.5f * 1.8f, 0, ""},
                                         ElementCase{"WaterOnWaterMarkIsPlain", 2, 2, 5.5f, 2, "element_fire_icon.png"},
                                         ElementCase{"FireOnFireMarkIsPlain", 1, 1, 11, 1, "element_wind_icon.png"},
                                         ElementCase{"BlackLeavesTheMark", 3, 6, 15, 3, "element_earth_icon.png"}),
                         [](const testing::TestParamInfo<ElementCase>& param) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold no spaces.
                           return std::string(param.param.name);
                         });

TEST_F(MonsterHitTest, MissileAttackFollowsComboAndKindAndScoresPerHit) {
  standing({{kTank, {3, 10}}});
  setup()->setCURRENT_COMBO(3);
  MissileObject* fire = loose(1);
  // A combo of 3 makes six times the 11 that kind 1 does without one.
  EXPECT_FLOAT_EQ(fire->getAtk(), 66);
  setup()->setCURRENT_COMBO(0);
  EXPECT_FLOAT_EQ(loose(2)->getAtk(), 5.5f);
  EXPECT_EQ(loose(2)->getPierce(), 3);
  EXPECT_FLOAT_EQ(loose(9)->getAtk(), 7.5f);
  MissileObject* rocket = loose(10);
  // The rocket carries no attack of its own; its damage comes from the monster's class.
  EXPECT_FLOAT_EQ(rocket->getAtk(), 0);
  EXPECT_EQ(rocket->getPierce(), 30);
  const int before = setup()->getCURRENT_SCORE();
  EXPECT_TRUE(fire->onHit(enemy(0)));
  // 66 x 20.8 = 1372.8, cut to 1372. The combo is back at 0 by now, so the score follows the
  // attack the missile was made with.
  EXPECT_EQ(setup()->getCURRENT_SCORE(), before + 1372);
  // The one hit has spent this missile, so a second is refused and it counts as finished.
  EXPECT_FALSE(fire->onHit(enemy(0)));
  EXPECT_EQ(fire->getState(), MissileObject::kStateFinished);
}

TEST_F(MonsterHitTest, OnlyTheLastMissileIsRefused) {
  standing({{kTank, {3, 10}}});
  MissileObject* a = loose(7);
  MissileObject* b = loose(7);
  EXPECT_TRUE(enemy(0)->onHit(a));
  EXPECT_FALSE(enemy(0)->onHit(a));
  EXPECT_TRUE(enemy(0)->onHit(b));
  // The hit by b has replaced a as the last missile, so a counts again: three accepted hits of 10
  // make the 30 below.
  EXPECT_TRUE(enemy(0)->onHit(a));
  EXPECT_FLOAT_EQ(hp(0), 1200 - 30);
  EXPECT_STREQ(enemy(0)->getHpBarFrame(), "game_battle_ui_hpbar_003.png");
  // The bar is brought up to date in the monster's step, not in the hit: 1170 of 1200 is 97.5
  // percent.
  env.stepFrames(1);
  EXPECT_FLOAT_EQ(enemy(0)->getHpBar()->percentage(), 1170.0f / 1200.0f * 100);
}

// A hit of 10 kills the tiny monster. One already at 0 refuses the missile but starts dying all
// the same, so both are counted as kills.
TEST_F(MonsterHitTest, AKillingHitMakesItDyingAndAHitOnZeroIsRefused) {
  standing({{kTiny, {3, 10}}, {kTiny, {4, 10}}});
  EXPECT_TRUE(enemy(0)->onHit(loose(7)));
  EXPECT_EQ(enemy(0)->getState(), EnemyObject::kStateDying);
  enemy(1)->getDataEnemy()->hp = 0;
  EXPECT_FALSE(enemy(1)->onHit(loose(7)));
  EXPECT_EQ(enemy(1)->getState(), EnemyObject::kStateDying);
  // The death animation runs once; the monster is gone 0.3 s later and counted.
  env.stepSeconds(0.35);
  EXPECT_EQ(enemyCount(), 0u);
  EXPECT_EQ(layer->getKills(), 2);
}

TEST_F(MonsterHitTest, StunHoldsTwoTurnStepsAndGreyLastsUntilPoisonEnds) {
  standing({{kTank, {3, 5}}});
  enemy(0)->onHit(loose(4));
  EXPECT_EQ(enemy(0)->getStunTurns(), 2);
  enemy(0)->onHit(loose(8));  // poison: 10 x 0.7 x 0.25 a turn for 3 turns
  EXPECT_FLOAT_EQ(enemy(0)->getPoisonDamage(), 1.75f);
  // Taken after both hits, so that only the poison's turns are measured below.
  const float afterHits = hp(0);
  env.stepSeconds(0.4);
  const eng::Color3B grey(128, 128, 128), white(255, 255, 255);
  for (int t = 1; t <= 4; ++t) {
    SCOPED_TRACE(t);
    turns(1);
    env.stepFrames(1);
    // The stun holds it on row 5 for turns 1 and 2; it then walks to 6 on turn 3 and to 7 on turn
    // 4. The grey goes on turn 3, with the last of the poison.
    EXPECT_EQ(enemy(0)->getDataEnemy()->row, t <= 2 ? 5 : 5 + (t - 2));
    EXPECT_EQ(enemy(0)->getBody()->color(), t <= 2 ? grey : white);
    env.stepSeconds(0.4);
  }
  // Four turns have passed but the poison bites on three: 3 x 1.75 = 5.25.
  EXPECT_FLOAT_EQ(hp(0), afterHits - 3 * 1.75f);
}

// The first turn after the hit leaves mark 1 standing, so an answering element still has that turn
// to meet it.
TEST_F(MonsterHitTest, MarkLastsUntilTheSecondTurnStep) {
  standing({{kTank, {3, 5}}});
  enemy(0)->onHit(loose(1));
  turns(1);
  env.stepFrames(1);
  EXPECT_EQ(enemy(0)->getElement(), 1);
  turns(1);
  env.stepFrames(1);
  EXPECT_EQ(enemy(0)->getElement(), 0);
}

TEST_F(MonsterHitTest, RocketDealsItsClassDamage) {
  standing({{kTank, {3, 5}}, {kWalker, {4, 5}}});
  enemy(0)->onHit(loose(10));
  EXPECT_FLOAT_EQ(hp(0), 0);
  EXPECT_EQ(enemy(0)->getState(), EnemyObject::kStateDying);
  enemy(1)->onHit(loose(10));
  // The loss stops at 0, which other code can then take as the sign of a dead monster.
  EXPECT_FLOAT_EQ(hp(1), 0);  // 25 - 100, not below 0
  EXPECT_FLOAT_EQ(EnemyObject::rocketDamage(3), 400);
  // Class 5 has no rocket damage of its own and gets 0.
  EXPECT_FLOAT_EQ(EnemyObject::rocketDamage(5), 0);
  EXPECT_FLOAT_EQ(EnemyObject::itemDamage(4), 1000);
  EXPECT_EQ(countCalls("battle_se_rocket_002.mp3"), 2);
}

// Four rows back from 10 is row 6, where the walker stands, so the tank goes one further to 5. The
// other tank's lane is empty and it stops on 6.
TEST_F(MonsterHitTest, WindKnocksBackToTheFirstFreeCellFourRowsBack) {
  standing({{kTank, {3, 10}}, {kWalker, {3, 6}}, {kTank, {5, 10}}});
  enemy(0)->onHit(loose(3));
  EXPECT_EQ(enemy(0)->getDataEnemy()->row, 5);
  // The row changes with the hit, while the drawn position slides there and needs this time to
  // arrive.
  env.stepSeconds(0.35);
  EXPECT_FLOAT_EQ(enemy(0)->positionY(), BattleLayer::rowY(5));
  enemy(2)->onHit(loose(3));
  EXPECT_EQ(enemy(2)->getDataEnemy()->row, 6);
}

// The splash covers the lanes on both sides, one row up and down. From lane 6, row 0, only lane 5
// with rows 0 and 1 is left, as the other cells lie off the field.
TEST_F(MonsterHitTest, BlackSplashHitsTheNeighbouringCellsThroughSubMissiles) {
  struct Case {
    BattleCell target;
    std::vector<BattleCell> hit, spared;
  };
  const Case cases[] = {
      {{3, 10}, {{2, 9}, {2, 10}, {2, 11}, {4, 9}, {4, 10}, {4, 11}}, {{1, 10}, {5, 10}, {2, 12}}},
      {{6, 0}, {{5, 0}, {5, 1}}, {{4, 0}, {5, 2}}},
  };
  for (const Case& c : cases) {
    // The target comes first, then the cells to be hit, then the spared ones; the index ranges
    // checked below depend on this order.
    std::vector<std::pair<int, BattleCell>> monsters{{kTank, c.target}};
    for (BattleCell cell : c.hit) monsters.push_back({kWalker, cell});
    for (BattleCell cell : c.spared) monsters.push_back({kWalker, cell});
    if (layer) layer->removeFromParent();
    standing(monsters);
    missileAt(enemy(0), MissileObject::kKindBlack);
    env.stepFrames(1);
    // The black missile's own hit and the sub-missile of its own cell.
    EXPECT_FLOAT_EQ(hp(0), 1200 - 15 - 7.5f);
    for (std::size_t i = 1; i <= c.hit.size(); ++i) EXPECT_FLOAT_EQ(hp(i), 25 - 7.5f) << i;
    for (std::size_t i = c.hit.size() + 1; i < enemyCount(); ++i) EXPECT_FLOAT_EQ(hp(i), 25) << i;
    // The sub-missiles are made, strike and are gone within the one frame.
    EXPECT_EQ(layer->getSubMissiles()->count(), 0u);
  }
}

// The missile climbs from the fence, so it meets row 10 first and row 1 last. Its three hits are
// spent on rows 10, 5 and 3, and it leaves the field before it touches the fourth tank. A loss of
// exactly 5.5 shows that no tank was struck twice while the missile crossed it.
TEST_F(MonsterHitTest, AMissileHitsAMonsterOnceAndWaterPiercesThree) {
  standing({{kTank, {2, 10}}, {kTank, {2, 5}}, {kTank, {2, 3}}, {kTank, {2, 1}}});
  layer->createMissile(2, 0, MissileObject::kKindBlue, 1, true);
  env.stepSeconds(1.2);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(hp(i), 1200 - 5.5f) << i;
  EXPECT_FLOAT_EQ(hp(3), 1200);
  EXPECT_EQ(layer->getMissiles()->count(), 0u);
}

// Type 2 is the square missile: kind 1 passes through all three tanks in lane 2 and does its 11 to
// each. The purple one flies through the tank in lane 4 without effect.
TEST_F(MonsterHitTest, ASquareMissileIsNeverSpentAndAPurpleOneNeverHitsMonsters) {
  standing({{kTank, {2, 12}}, {kTank, {2, 6}}, {kTank, {2, 1}}, {kTank, {4, 8}}});
  layer->createMissile(2, 0, MissileObject::kKindRed, 2, true);
  layer->createMissile(4, 0, MissileObject::kKindPurple, 1, true);
  env.stepSeconds(1.2);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(hp(i), 1200 - 11) << i;
  EXPECT_FLOAT_EQ(hp(3), 1200);
}

// The target goes in through the settings and the next step takes it, setting the lane back to -1
// so that it strikes once. The blow lands about a second later: not yet at 0.9 s, done at 1.1 s.
// Neighbours lose half of 1000, and cells two lanes or two rows away lose nothing.
TEST_F(MonsterHitTest, MissileItemStrikesItsCellAndHalfOnTheNeighbours) {
  standing({{kWalker, {3, 10}}, {kTank, {2, 9}}, {kTank, {4, 11}}, {kTank, {5, 10}}, {kTank, {3, 12}}});
  setup()->setITEM_MISSILE_X(3);
  setup()->setITEM_MISSILE_Y(10);
  env.stepFrames(1);
  EXPECT_EQ(setup()->getITEM_MISSILE_X(), -1);
  EXPECT_EQ(countCalls("battle_se_rocket_002.mp3"), 1);
  env.stepSeconds(0.9);
  EXPECT_FLOAT_EQ(hp(0), 25);
  env.stepSeconds(0.2);
  // Read before the walker's death animation ends; once it is removed, the indices below would
  // shift.
  EXPECT_FLOAT_EQ(hp(0), 0);
  EXPECT_FLOAT_EQ(hp(1), 1200 - 500);
  EXPECT_FLOAT_EQ(hp(2), 1200 - 500);
  EXPECT_FLOAT_EQ(hp(3), 1200);
  EXPECT_FLOAT_EQ(hp(4), 1200);
}

TEST_F(MonsterHitTest, AnestheticStrikesTheFirstMonsterOnItsCell) {
  standing({{kTank, {3, 10}}});
  setup()->setITEM_ANESTHETIC_X(3);
  setup()->setITEM_ANESTHETIC_Y(10);
  env.stepFrames(1);
  EXPECT_EQ(setup()->getITEM_ANESTHETIC_X(), -1);
  env.stepSeconds(0.6);
  // The tank loses 1000 of its 1200.
  EXPECT_FLOAT_EQ(hp(0), 200);
}

// Rows 10 and 2 become 4 and -4. A negative row lies behind the spawn line, where the monster is
// hidden. The setting falls back to 0 in the same step, which keeps the push from repeating.
TEST_F(MonsterHitTest, WindItemPushesEveryMonsterSixRowsBackOnce) {
  standing({{kTank, {3, 10}}, {kWalker, {1, 2}}});
  setup()->setITEM_WIND(1);
  env.stepFrames(1);
  EXPECT_EQ(enemy(0)->getDataEnemy()->row, 4);
  EXPECT_EQ(enemy(1)->getDataEnemy()->row, -4);
  EXPECT_EQ(setup()->getITEM_WIND(), 0);
  env.stepSeconds(0.4);
  EXPECT_FLOAT_EQ(enemy(0)->positionY(), BattleLayer::rowY(4));
  EXPECT_FALSE(enemy(1)->isVisible());
}

// The most hurt is judged by the share of hit points left, so 5 of 25 comes before 600 of 1200.
// Between equal shares the earlier in the list wins, and the 10 points go to the first walker.
TEST_F(MonsterHitTest, HealerHealsTheMostHurtMonster) {
  standing({{kTank, {1, 5}}, {kWalker, {2, 5}}, {kWalker, {4, 5}}, {kHealer, {6, 18}}});
  enemy(0)->getDataEnemy()->hp = 600;  // 50 %
  enemy(1)->getDataEnemy()->hp = 5;    // 20 %
  enemy(2)->getDataEnemy()->hp = 5;    // 20 %, later in the list
  env.stepFrames(1);
  turns(1);
  env.stepFrames(1);
  EXPECT_EQ(enemy(3)->getState(), EnemyObject::kStateAttackPending);
  env.stepSeconds(0.3);
  EXPECT_FLOAT_EQ(hp(1), 15);
  EXPECT_FLOAT_EQ(hp(2), 5);
  // The heal works on the monster directly and sends no shot across the field.
  EXPECT_EQ(layer->getEnemyMissiles()->count(), 0u);
  EXPECT_EQ(countCalls("battle_se_heal_001.mp3"), 1);
}

TEST_F(MonsterHitTest, SoundsFollowTheEffectSettingAndCutThePreviousOne) {
  standing({{kTank, {3, 10}}});
  enemy(0)->onHit(loose(1));
  enemy(0)->onHit(loose(2));
  EXPECT_EQ(countCalls("playEffect Sound/game_se_puzzle_fire_001.mp3"), 1);
  // Two hits, one stop: the second hit ends the first one's sound before playing its own.
  EXPECT_EQ(countCalls("stopEffect"), 1);
  UserData::getInstance()->setisSettingSoundEffect(false);
  // Empties the record of calls, so that the count below sees the third hit alone.
  audio().clear();
  enemy(0)->onHit(loose(3));
  EXPECT_EQ(countCalls("playEffect"), 0);
  EXPECT_EQ(enemy(0)->getLastEffectId(), 0u);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST_F(MonsterHitTest, InTheTutorialAMonsterAsksTheTutorialBattlefield) {
  standing({{kWalker, {2, 21}}});
  // The tutorial scene holds its battlefield and HUD.
  root->addChild(TBattleLayer::sharedTBattleLayer());
  root->addChild(TGameHudLayer::sharedTGameHudLayer());
  // From here on monsters turn to the shared tutorial layers, which therefore have to be in the
  // scene first.
  setup()->setSTAGE_TUTORIAL(true);
  // The tutorial battlefield has no fence: the battlefield's fence in front is not seen.
  turns(1);
  env.stepFrames(1);
  // On the ordinary battlefield the fence would have held the walker on row 21.
  EXPECT_EQ(enemy(0)->getDataEnemy()->row, 22);
  TBattleLayer* tutorial = TBattleLayer::sharedTBattleLayer();
  EXPECT_EQ(tutorial->checkFrontObject(nullptr, 2, 22), 0);
  // Its shots go to the tutorial battlefield too.
  place(enemy(0), 2, 10);
  tutorial->createEnemyMissile(2, 10, 2, 1, 5, enemy(0)->getDataEnemy());
  ASSERT_EQ(tutorial->getEnemyMissiles()->count(), 1u);
  EXPECT_EQ(tutorial->getEnemyMissiles()->atAs<EnemyMissileObject>(0)->tag(), 1);
  EXPECT_EQ(layer->getEnemyMissiles()->count(), 0u);
  // The explosion is one more child of the tutorial HUD.
  const std::size_t hudChildren = TGameHudLayer::sharedTGameHudLayer()->childCount();
  setup()->setITEM_MISSILE_X(2);
  setup()->setITEM_MISSILE_Y(10);
  env.stepFrames(1);
  EXPECT_EQ(countCalls("battle_se_rocket_002.mp3"), 1);
  EXPECT_EQ(TGameHudLayer::sharedTGameHudLayer()->childCount(), hudChildren + 1);
}

}  // namespace
}  // namespace tw
