// The score and turn gauges on their own and as the HUD drives them in a battle, and the
// roulette's sector table.
#include "Data/DataStage.h"
#include "eng/object_array.h"
#include "eng/progress_bar.h"
#include "hud_fixture.h"

namespace tw {
namespace {

class HudGaugesTest : public HudTest {
 protected:
  // A gauge in a running scene (so that its blinks step).
  template <class T>
  T* onStage(T* gauge) {
    eng::Scene* s = eng::Scene::create();
    s->addChild(gauge);
    env.runScene(s);
    return gauge;
  }
  // Any running action counts as blinking, so a star must carry no other action.
  static bool blinking(eng::Sprite* star) { return star->numberOfRunningActions() > 0; }
  static eng::ObjectArray* rows(const std::vector<std::pair<int, int>>& monsterAndTurn) {
    eng::ObjectArray* list = eng::ObjectArray::create();
    for (auto [monster, turn] : monsterAndTurn) {
      // The new row starts with one reference and the pointer adds a second, hence the release.
      // When the pointer goes at the end of the pass, the list's own reference keeps the row.
      eng::Ptr<DataStage> row(new DataStage());
      row->release();  // the pointer holds the one reference
      row->monsterNo = monster;
      row->spawnTurn = turn;
      list->add(row.get());
    }
    return list;
  }
};

TEST_F(HudGaugesTest, ScoreGaugePlacesTheStarsAndFillsAgainstOnePointTwoTimesTheThirdStar) {
  AchieveBar* bar = onStage(AchieveBar::create());
  bar->setAchiveScore(500, 800, 1000);
  // 1000 x 1.2. The marks share this scale, so the third star sits below the top of the bar and
  // the fill can still rise past it.
  EXPECT_EQ(bar->getMaximum(), 1200);
  EXPECT_EQ(bar->getStar(3)->position(), eng::Vec2(20, 372));  // 1000 x 416 / 1200 + 26
  EXPECT_EQ(bar->getMarker(3)->position(), eng::Vec2(0, 372));
  // 500 x 416 / 1200 is 173.3, cut to 173 before the offset of 26 is added.
  EXPECT_EQ(bar->getStar(1)->position(), eng::Vec2(20, 199));  // 173 + 26
  struct Case {
    long score;
    float percent;
    int blinkingStar;  // 0: none
  };
  // The percentage is score / 1200 x 100, held at 100 for 5000. The highest star reached blinks,
  // and 800 already counts as reaching the second. Going from 5000 back to 700 checks that the
  // blink also moves down, from star 3 to star 1.
  const Case cases[] = {
      {100, 100.0f / 12, 0}, {600, 50, 1}, {800, 800.0f / 12, 2}, {5000, 100, 3}, {700, 700.0f / 12, 1}};
  for (const Case& c : cases) {
    bar->setCurrentScore(c.score);
    EXPECT_FLOAT_EQ(bar->getFill()->percentage(), c.percent) << c.score;
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(blinking(bar->getStar(i)), i == c.blinkingStar) << c.score << " star " << i;
  }
  // Falling below the first threshold leaves the last blinking star blinking; the others shown.
  env.stepSeconds(0.3);
  bar->setCurrentScore(10);
  EXPECT_TRUE(blinking(bar->getStar(1)));
  // Star 3 blinked earlier, at 5000; a blink that ends must leave its star visible, whatever phase
  // it was in.
  EXPECT_TRUE(bar->getStar(3)->isVisible());
}

TEST_F(HudGaugesTest, TheSameScoreEveryFrameStartsTheBlinkOnce) {
  AchieveBar* bar = onStage(AchieveBar::create());
  bar->setAchiveScore(10, 20, 30);
  bar->setCurrentScore(20);
  env.stepSeconds(0.2);
  for (int i = 0; i < 5; ++i) {
    bar->setCurrentScore(20);
    env.stepFrames(1);
  }
  // Ten seconds of battle would pile up hundreds of actions if each call with an unchanged score
  // added one.
  EXPECT_EQ(bar->getStar(2)->numberOfRunningActions(), 1u);
  // Blinking twice a second: hidden for part of every half second.
  int hiddenFrames = 0;
  // The score is set again in every frame, as in a battle. A blink restarted each time would never
  // get past its first phase, and the counter would end at 0 or 30.
  for (int i = 0; i < 30; ++i) {
    bar->setCurrentScore(20);
    env.stepFrames(1);
    hiddenFrames += !bar->getStar(2)->isVisible();
  }
  EXPECT_GT(hiddenFrames, 0);
  EXPECT_LT(hiddenFrames, 30);
}

TEST_F(HudGaugesTest, AThirdStarBelowOneKeepsTheMarksAtTheBottomAndShowsZero) {
  AchieveBar* bar = onStage(AchieveBar::create());
  // With a third star of 0 the maximum would be 0 as well; the gauge must not divide by it, so a
  // score of 700 shows as 0 %.
  bar->setAchiveScore(0, 0, 0);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(bar->getStar(i)->position(), eng::Vec2(20, 26));
    EXPECT_EQ(bar->getMarker(i)->position(), eng::Vec2(0, 26));
  }
  bar->setCurrentScore(700);
  EXPECT_FLOAT_EQ(bar->getFill()->percentage(), 0);
}

TEST_F(HudGaugesTest, TurnGaugeIconsEnterTwentyTwoTurnsAheadClimbAndLeaveOnTheirTurn) {
  setup();  // the monster table of the fixture
  MinimapBar* bar = onStage(MinimapBar::create());
  bar->setContentSize(eng::Size(41, 467));
  eng::Ptr<eng::ObjectArray> list(rows({{kWalker, -1}, {kWalker, 3}, {kRunner, 3}, {kBrute, 30}}));
  bar->setStageData(list.get());
  bar->setCurrentTurn(0);
  // An icon joins the bar when its turn is at most this many turns ahead. At turn 0 the brute of
  // turn 30 is 30 ahead, so its icon exists but has no parent yet.
  bar->setMaxTurn(22);
  bar->showEnemy();
  ASSERT_EQ(bar->getIcons().size(), 3u);  // a row already on the field has none
  bar->update(0);
  const auto& icons = bar->getIcons();
  // The height is 442 - 18 x (spawn turn - current turn - 1): turn 3 seen from turn 0 gives two
  // steps down.
  EXPECT_EQ(icons[0]->position(), eng::Vec2(28.5f, 406));  // 442 - 18 x 2
  // Rows of the same turn lie on top of each other.
  EXPECT_EQ(icons[1]->position(), eng::Vec2(28.5f, 406));
  EXPECT_EQ(icons[0]->frameName(), "m_game_battle_lbar_002.png");
  EXPECT_EQ(icons[2]->frameName(), "m_game_battle_lbar_003.png");  // the last row
  EXPECT_EQ(icons[2]->parent(), nullptr);
  setup()->setCURRENT_TURN(8);
  bar->update(0);
  ASSERT_EQ(bar->getIcons().size(), 1u);  // the turn-3 rows are gone
  EXPECT_EQ(bar->getIcons()[0]->parent(), bar);
  // Now 22 turns ahead, the icon enters at the lowest step: 442 - 18 x 21 = 64.
  EXPECT_EQ(bar->getIcons()[0]->position().y, 64);
  setup()->setCURRENT_TURN(29);
  bar->update(0);
  // One turn ahead there are no steps left, so the icon is at the top; on turn 30 itself it is
  // removed.
  EXPECT_EQ(bar->getIcons()[0]->position().y, 442);
  setup()->setCURRENT_TURN(30);
  bar->update(0);
  EXPECT_TRUE(bar->getIcons().empty());
  EXPECT_EQ(bar->children().size(), 1u);  // the back alone
}

TEST_F(HudGaugesTest, TheHudDrivesBothGaugesFromScoreAndTurnsAlsoWhilePaused) {
  GameHudLayer* h = battle();
  AchieveBar* score = h->getScoreGauge();
  EXPECT_EQ(score->position(), eng::Vec2(596, 476));
  EXPECT_EQ(h->getTurnGauge()->position(), eng::Vec2(4, 476));
  EXPECT_TRUE(score->isVisible());
  // The same float product and cut as in the gauge, so that both sides round alike for any third
  // star.
  EXPECT_EQ(score->getMaximum(), static_cast<int>(static_cast<float>(setup()->getACHIEVE3_SCORE()) * 1.2f));
  // The pause comes before the changes of score and turn, so what follows shows that the gauges
  // are driven while the battle stands still.
  game->setPause(true);
  setup()->setCURRENT_SCORE(setup()->getACHIEVE2_SCORE());
  env.stepFrames(1);
  EXPECT_EQ(score->getCurrentScore(), setup()->getACHIEVE2_SCORE());
  EXPECT_TRUE(blinking(score->getStar(2)));
  MinimapBar* turns = h->getTurnGauge();
  ASSERT_EQ(turns->getIcons().size(), 2u);  // turns 3 and 30
  setup()->setCURRENT_TURN(3);
  env.stepFrames(1);
  ASSERT_EQ(turns->getIcons().size(), 1u);
  // The tag of an icon is the spawn turn of its row, so the one left is turn 30.
  EXPECT_EQ(turns->getIcons()[0]->tag(), 30);
}

TEST_F(HudGaugesTest, InInfinityTheScoreGaugeIsHiddenAndNotDrivenAndTheTurnGaugeShowsTheWaves) {
  // The wave table has to be in place before battle() sets up the infinity mode from it.
  env.writeResource("Data/data_infinity.json",
                    R"([{"INFINITY_PERIOD":1,"INFINITY_MONSTER_NO":5,"INFINITY_MONSTER_CNT":2}])");
  GameHudLayer* h = battle(1, true);
  EXPECT_FALSE(h->getScoreGauge()->isVisible());
  setup()->setCURRENT_SCORE(999);
  env.stepFrames(1);
  EXPECT_EQ(h->getScoreGauge()->getCurrentScore(), 0);
  // The expected number is counted from the waves the setup really holds: those with a turn still
  // to come. The check against 0 keeps the comparison from passing on an empty list.
  std::size_t coming = 0;
  eng::ObjectArray* waves = setup()->getInfinityInfo();
  for (std::size_t i = 0; i < waves->count(); ++i)
    coming += waves->atAs<DataStage>(i)->spawnTurn > setup()->getCURRENT_TURN();
  EXPECT_GT(coming, 0u);
  EXPECT_EQ(h->getTurnGauge()->getIcons().size(), coming);
}

TEST_F(HudGaugesTest, RouletteSectorsFollowTheStopAngle) {
  // Nine sectors of 40 degrees, each tested at both ends. The upper border belongs to the sector,
  // so 20 is still kind 1 and 21 is kind 4. The first sector runs over zero, from 341 to 20. Kind
  // 6 has one sector, the other kinds two.
  const std::pair<int, int> cases[] = {{0, 1},   {20, 1},  {21, 4},  {60, 4},  {61, 2},  {100, 2}, {101, 3},
                                       {140, 3}, {141, 1}, {180, 1}, {181, 6}, {220, 6}, {221, 4}, {260, 4},
                                       {261, 2}, {300, 2}, {301, 3}, {340, 3}, {341, 1}, {359, 1}};
  for (auto [angle, kind] : cases) EXPECT_EQ(RoulettePopup::kindForAngle(angle), kind) << angle;
  // The wheel's rotation counts on past full turns, so it is cut to a whole number and reduced by
  // 360 before the lookup, as the item tests do.
  EXPECT_EQ(RoulettePopup::kindForAngle(static_cast<int>(725.9f) % 360), 1);  // angle 5
}

}  // namespace
}  // namespace tw
