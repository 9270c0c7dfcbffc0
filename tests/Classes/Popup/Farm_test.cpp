// The farm screen and its child popups over a plain scene: the pots drawn by state, the growth
// pictures at their bounds, the pot actions with their requests, the pot upgrade and the seed
// purchase, the harvest reward and its credit (also across the end of a run), and the buttons
// under the farm tutorial's holes.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Classes/Popup/popup_fixture.h"
#include "Data/UserData.h"
#include "Network/ManagerGameServer.h"
#include "Network/ManagerHeart.h"
#include "Network/ManagerPlant.h"
#include "Popup/PlantGetPopup.h"
#include "Popup/PlantPopup.h"
#include "Popup/PlantPotPopup.h"
#include "Popup/PlantSeedPopup.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SpriteToggle.h"
#include "UI/WarningPopup.h"
#include "eng/bitmap_label.h"
#include "eng/key_value_store.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace tw {
namespace {

// Records what a popup tells its listener, in order.
class Recorder : public LayerPopupDelegate {
 public:
  void onShowPopup(LayerPopup*, bool shown) override { events.push_back(shown ? "shown" : "hidden"); }
  // The coin total is read at the moment of the call, so one string tells whether the payment came
  // before the report: "action 1 coins 0" after buying for 500 with 500 in hand means the coins
  // were already taken.
  void onPopupNextAction(LayerPopup*, int action) override {
    events.push_back("action " + std::to_string(action) + " coins " +
                     std::to_string(UserData::getInstance()->getcoin()));
  }
  std::vector<std::string> events;
};

// A seed of the C generator whose first draw modulo 1000 is r.
long seedFor(int r) {
  // Tries the seeds 0, 1, 2 and so on until the first draw of one fits. r must lie in 0 to 999; no
  // draw modulo 1000 can equal another value, and the loop would not end.
  for (long s = 0;; ++s) {
    ::srand48(s);
    // The trial draw has used up the first number, so on a match the generator is seeded again and
    // the next lrand48 call gives r modulo 1000. The callers need this side effect and ignore the
    // returned seed.
    if (::lrand48() % 1000 == r) {
      ::srand48(s);
      return s;
    }
  }
}

// Builds a hidden farm over the shared popup scene. A test stores its pots with storePot, opens
// the farm with show, taps its buttons and then compares the widgets, the stored user data and the
// requests. Pots are counted from 0 in the farm, the model and the requests, but from 1 in the
// names of the UserData setters.
class FarmTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // insert leaves an id that is already in the map as it is, so a farm text given here under an
    // id of the shared strings would be dropped without notice.
    std::map<int, std::string> strings = kStrings;
    strings.insert({{67, "Buy pot 2?"},
                    {68, "Buy pot 3?"},
                    {69, "%d h"},
                    {70, "Top level"},
                    {72, "1 heart"},
                    {73, "3 hearts"},
                    {74, "1 repair"},
                    {75, "3 repairs"},
                    {76, "1 rocket"},
                    {77, "3 rockets"},
                    {78, "1 wind"},
                    {79, "3 winds"},
                    {80, "1 wheel"},
                    {81, "1 food"}});
    ui::writeStrings(env, strings);
    eng::testkit::addArtFrames("frames-farm.txt");
    // True stands for a finished farm tutorial, the state in which seeds cost coins and a harvest
    // is reported. The tests of the tutorial itself set it back to false.
    user()->setisTutorialPlant(true);
    farm = PlantPopup::create();
    farm->setDelegate(&listener);
    // Kept hidden until show, so that a test can store its pots first and have the opening draw
    // them.
    farm->setVisible(false);
    root->addChild(farm, 20);
  }

  // The 0.4 s count towards every running animation: a test that steps another 0.3 s after this
  // looks at a picture 0.7 s into its run.
  void show() {
    farm->setShow(true);
    env.stepSeconds(0.4);
  }
  static ManagerPlant* model() { return ManagerPlant::sharedManagerPlant(); }
  // Pot 0-2 at level with seed and seconds until ripe (ripe when 0 and seeded), stored.
  static void storePot(int pot, int level, int seed, int time, int dieTime = 0) {
    // Pot 0 goes to the plant1 fields, pot 1 to plant2 and pot 2 to plant3. Any other index also
    // lands in plant3, so callers must stay within 0 to 2.
    UserData* u = UserData::getInstance();
    switch (pot) {
      case 0:
        u->setplant1(level), u->setplant1Seed(seed), u->setplant1Time(time), u->setplant1DieTime(dieTime);
        break;
      case 1:
        u->setplant2(level), u->setplant2Seed(seed), u->setplant2Time(time), u->setplant2DieTime(dieTime);
        break;
      default:
        u->setplant3(level), u->setplant3Seed(seed), u->setplant3Time(time), u->setplant3DieTime(dieTime);
        break;
    }
    // The setters change the stored user data alone; this call brings the farm model in line with
    // it, so that getPlantState answers for the new values. The widgets still need a redraw by
    // setPlantState or the model's tick.
    ManagerPlant::sharedManagerPlant()->updatePlant();
  }
  // Reads a value last put into the game server's request data, which also works for a request
  // that is never posted. A missing key and an empty value both give "", so a check against ""
  // can't tell them apart.
  static std::string field(const char* key) {
    eng::Text* t = ManagerGameServer::sharedManager()->getClientDataWithID(key);
    return t ? t->str() : "";
  }
  // A null node counts as not showing, so a check for false passes for a hidden widget and for one
  // that doesn't exist.
  static bool showing(eng::Node* node) { return node && node->isVisible(); }
  // Gives "" for a null node or one that is not a sprite, which makes a comparison with a frame
  // name fail instead of crashing.
  static std::string frameOf(eng::Node* node) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite ? sprite->frameName() : "";
  }
  // The reward test compares item counts as totals, so what the row before has credited must be
  // gone first. Hearts are left alone here and compared by difference.
  void clearItems() {
    for (void (UserData::*set)(int) :
         {&UserData::setitem1, &UserData::setitem2, &UserData::setitem3, &UserData::setitem4, &UserData::setitem5})
      (user()->*set)(0);
  }
  void tapButton(MyMenuItemSprite* button) { tapNode(button); }
  int hearts() { return user()->getheart(); }

  PlantPopup* farm = nullptr;
  Recorder listener;
};

TEST_F(FarmTest, EachPotStateShowsItsOneButtonAndTheThirdPotWaitsForTheSecond) {
  struct Row {
    int level, seed, time, dieTime;
    int state;
    bool pot, potEnabled, harvest, buy, sow, clean, plant, shine, mark, timer;
  };
  // The state follows from the numbers: level 0 is no pot, a level without a seed is empty, and a
  // seed with time left is growing. With no time left the die time decides: 900 is ripe, 0 is
  // withered. An empty pot at level 6 has its pot button disabled, while a withered one at level 6
  // keeps it enabled, since a tap there brings the notice.
  const Row rows[] = {
      {0, 0, 0, 0, ManagerPlant::kNoPot, false, false, false, true, false, false, false, false, false, false},
      {2, 0, 0, 0, ManagerPlant::kEmpty, true, true, false, false, true, false, false, false, true, false},
      {6, 0, 0, 0, ManagerPlant::kEmpty, true, false, false, false, true, false, false, false, false, false},
      {1, 1, 500, 0, ManagerPlant::kGrowing, true, false, false, false, false, false, true, false, false, true},
      {1, 2, 0, 900, ManagerPlant::kRipe, true, false, true, false, false, false, true, true, false, false},
      {6, 1, 0, 0, ManagerPlant::kWithered, true, true, false, false, false, true, true, false, false, false},
  };
  show();
  for (const Row& r : rows) {
    // State and level together name the row in a failure message, because the state alone occurs
    // twice, for the two empty pots.
    SCOPED_TRACE(r.state * 10 + r.level);
    // The middle pot is used throughout, as its level also decides whether the third pot can be
    // bought.
    storePot(1, r.level, r.seed, r.time, r.dieTime);
    farm->setPlantState();
    ASSERT_EQ(model()->getPlantState(1), r.state);
    EXPECT_EQ(showing(farm->getPotButton(1)), r.pot);
    // The enabled flag is compared just for a drawn pot; without one, the row's false for it says
    // nothing.
    if (r.pot) {
      EXPECT_EQ(farm->getPotButton(1)->isEnabled(), r.potEnabled);
    }
    EXPECT_EQ(showing(farm->getHarvestButton(1)), r.harvest);
    EXPECT_EQ(showing(farm->getBuyPotButton(1)), r.buy);
    EXPECT_EQ(showing(farm->getSowButton(1)), r.sow);
    EXPECT_EQ(showing(farm->getCleanButton(1)), r.clean);
    EXPECT_EQ(showing(farm->getPlant(1)), r.plant);
    EXPECT_EQ(showing(farm->getShine(1)), r.shine);
    EXPECT_EQ(showing(farm->getUpgradeMark(1)), r.mark);
    EXPECT_EQ(showing(farm->getTimerPanel(1)), r.timer);
    if (r.level >= 1) {
      EXPECT_EQ(frameOf(farm->getPotButton(1)->normalImage()),
                "UI_plant_box_00" + std::to_string(r.level) + "_001.png");
    }
    // Pot 3 can be bought only once pot 2 exists.
    EXPECT_EQ(farm->getBuyPotButton(2)->isEnabled(), r.level != 0);
  }
}

TEST_F(FarmTest, TheGrowthPictureChangesAtTheQuarterMarksAndTheTimerShowsHoursMinutesSeconds) {
  // Level 5: 13 h = 46800 s; q3 35100, q2 23400, q1 11700.
  struct Row {
    int t;
    const char* picture;  // null: the one drawn before stays
    const char* text;
  };
  // A quarter of 46800 is 11700. More than three quarters left draws picture 1, and each mark
  // itself belongs to the later picture: 35101 s still gives 1, 35100 s gives 2, 23400 s gives 3
  // and 11700 s gives 4. The last row lies one second above the full time, so picture 4 from the
  // row before must stay. The clock splits the same numbers: 35101 is 9 * 3600 + 45 * 60 + 1,
  // shown as 09:45:01.
  const Row rows[] = {
      {46800, "UI_plant_plant_001_001.png", "13:00:00"}, {35101, "UI_plant_plant_001_001.png", "09:45:01"},
      {35100, "UI_plant_plant_001_002.png", "09:45:00"}, {23401, "UI_plant_plant_001_002.png", "06:30:01"},
      {23400, "UI_plant_plant_001_003.png", "06:30:00"}, {11700, "UI_plant_plant_001_004.png", "03:15:00"},
      {1, "UI_plant_plant_001_004.png", "00:00:01"},     {46801, nullptr, "13:00:01"},
  };
  show();
  std::string last;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.t);
    storePot(0, 5, 1, r.t);
    // With an index the redraw covers that one pot; called without one, as in the other tests, it
    // covers the farm.
    farm->setPlantState(0);
    const std::string drawn = frameOf(farm->getPlant(0));
    EXPECT_EQ(drawn, r.picture ? r.picture : last);
    last = drawn;
    EXPECT_EQ(farm->getTimerLabel(0)->text(), r.text);
  }
  // The last second below 24 hours. The picture goes back from 4 to 1, so this time lies in the
  // first quarter of level 1's growth and not above it, where the old picture would have stayed.
  storePot(0, 1, 1, 86399);
  farm->setPlantState(0);
  EXPECT_EQ(farm->getTimerLabel(0)->text(), "23:59:59");
  EXPECT_EQ(frameOf(farm->getPlant(0)), "UI_plant_plant_001_001.png");
}

TEST_F(FarmTest, RipeAndUpgradeAnimationsAreNotRestartedByTheRedrawAndRunOnWhileTheFarmIsHidden) {
  // Pot 0 is ripe, with time 0 and a die time left, so its plant bobs. Pot 1 is empty below the
  // top level, so its upgrade mark runs.
  storePot(0, 1, 1, 0, 21600);
  storePot(1, 2, 0, 0);
  show();
  eng::Sprite* plant = farm->getPlant(0);
  // The action's address is kept and compared after the redraws. A redraw that stopped the bobbing
  // and started it anew would leave another action under tag 1, and the plant would jump back to
  // its start.
  eng::Action* bob = plant->getActionByTag(1);
  ASSERT_NE(bob, nullptr);
  eng::Sprite* mark = farm->getUpgradeMark(1);
  // Exactly one action: a redraw that added a second animation without stopping the first would
  // show up as 2.
  EXPECT_EQ(mark->numberOfRunningActions(), 1u);
  env.stepSeconds(0.3);
  EXPECT_EQ(frameOf(mark), "plant_upgrade_004.png");  // 0.7 s in: redraws leave it running
  env.stepSeconds(0.5);                               // five redraws by the farm model's tick
  EXPECT_EQ(plant->getActionByTag(1), bob);
  EXPECT_EQ(mark->numberOfRunningActions(), 1u);
  EXPECT_EQ(frameOf(mark), "plant_upgrade_002.png");
  // The height is taken just before hiding. A different height 0.4 s later proves that the plant
  // went on moving while nobody could see it.
  const float y = plant->position().y;
  farm->setShow(false);
  env.stepSeconds(0.4);
  EXPECT_NE(plant->position().y, y);
  farm->setShow(true);
  env.stepSeconds(0.1);
  EXPECT_EQ(plant->getActionByTag(1), bob);
}

TEST_F(FarmTest, ShowingTheFarmSendsThePlantStateAndRedrawsFromTheStore) {
  show();
  const std::vector<std::string> bodies = eng::testkit::httpBodies("requestPlantState");
  ASSERT_FALSE(bodies.empty());  // a failed transfer is sent again
  // One request asks for all three pots, with their indexes as strings in an array. Only the first
  // body is compared, as the number of repeats depends on how often the transfer fails.
  EXPECT_NE(bodies[0].find(R"("plant_seq":["0", "1", "2"])"), std::string::npos) << bodies[0];
  EXPECT_TRUE(farm->getMenu()->isEnabled());
  // A fresh store has an empty first pot and no second one, hence a sow button beside a buy
  // button.
  EXPECT_TRUE(showing(farm->getSowButton(0)));
  EXPECT_TRUE(showing(farm->getBuyPotButton(1)));
}

TEST_F(FarmTest, TheSecondPotCostsTwentyThousandCoinsAndTooFewAskForTheShop) {
  show();
  // One coin short and then the exact price, on the same open farm. The first pass must therefore
  // leave pot 2 unbought, or the second would find no buy button to tap.
  for (const int coins : {19999, 20000}) {
    SCOPED_TRACE(coins);
    user()->setcoin(coins);
    tapButton(farm->getBuyPotButton(1));
    ASSERT_TRUE(farm->getNoticeDialog()->isShown());
    EXPECT_EQ(text(farm->getNoticeDialog()->getMessageLabel()), "Buy pot 2?");
    // The price is checked after this yes and not when the question opens: with 19999 coins the
    // player still gets the question first.
    tapButton(farm->getNoticeDialog()->getYesButton());
    env.stepSeconds(0.4);
    if (coins == 19999) {
      // The coin question, nothing bought; its yes goes on to the map, which opens the shop.
      EXPECT_EQ(user()->getplant2(), 0);
      ASSERT_TRUE(farm->getCoinDialog()->isShown());
      EXPECT_EQ(text(farm->getCoinDialog()->getMessageLabel()), "Not enough coins");
      tapButton(farm->getCoinDialog()->getYesButton());
      env.stepSeconds(0.4);
      // The last event is compared because opening the farm has already left its own entry. The
      // coins in it are untouched.
      EXPECT_EQ(listener.events.back(), "action 1 coins 19999");
    }
  }
  // The pot at level 1, no coins left, pot 3 now for sale; nothing went to the game server.
  EXPECT_EQ(user()->getcoin(), 0);
  EXPECT_EQ(user()->getplant2(), 1);
  EXPECT_TRUE(showing(farm->getSowButton(1)));
  EXPECT_TRUE(farm->getBuyPotButton(2)->isEnabled());
  // The total equals the number of state requests from the opening, so the purchase added none of
  // its own. Comparing the counts avoids a fixed number that repeated transfers would break.
  EXPECT_EQ(eng::testkit::httpRequests().size(), eng::testkit::httpRequests("requestPlantState").size());
}

TEST_F(FarmTest, ATopLevelPotBringsTheNoticeAndAnUpgradeRaisesThePotAfterPayingForIt) {
  storePot(0, 6, 1, 0, 0);  // withered at level 6
  storePot(1, 5, 0, 0);
  show();
  tapButton(farm->getPotButton(0));
  EXPECT_TRUE(farm->getNoticeDialog()->isShown());
  EXPECT_EQ(text(farm->getNoticeDialog()->getMessageLabel()), "Top level");
  tapButton(farm->getNoticeDialog()->getCloseButton());
  env.stepSeconds(0.4);
  EXPECT_EQ(user()->getplant1(), 6);

  PlantPotPopup* pot = farm->getPotPopup();
  Recorder order;
  // The upgrade from level 5 to 6 costs 40000, so the first pass is one coin short. Both passes
  // must show the same hours and price, which proves that the refused purchase changed nothing.
  for (const int coins : {39999, 40000}) {
    SCOPED_TRACE(coins);
    user()->setcoin(coins);
    tapButton(farm->getPotButton(1));
    ASSERT_TRUE(pot->isShown());
    // The farm's menu is off while the pot popup is open, so a tap can't reach the buttons
    // beneath. It must be on again once the popup has closed.
    EXPECT_FALSE(farm->getMenu()->isEnabled());
    EXPECT_EQ(pot->getCurrentHours()->text(), "13 h");
    EXPECT_EQ(pot->getNextHours()->text(), "8 h");
    EXPECT_EQ(pot->getPriceLabel()->text(), "40,000");
    EXPECT_EQ(frameOf(pot->getNextPot()), "UI_plant_box_006_001.png");
    tapButton(pot->getBuyButton());
    if (coins == 39999) {
      // Too few: the coin question over the popup, which stays open.
      EXPECT_TRUE(pot->isShown());
      EXPECT_TRUE(farm->getCoinDialog()->isShown());
      tapButton(farm->getCoinDialog()->getNoButton());
      env.stepSeconds(0.4);
      EXPECT_EQ(user()->getplant2(), 5);
      // The popup is still open after the refusal and must be closed by hand, or the second pass
      // couldn't tap the pot button under it.
      tapButton(pot->getCloseButton());
      env.stepSeconds(0.4);
    }
  }
  EXPECT_FALSE(pot->isShown());
  EXPECT_EQ(user()->getcoin(), 0);
  EXPECT_EQ(user()->getplant2(), 6);
  // The request data names the pot by its index from 0, the grade it has now reached and the price
  // paid, here 1, 6 and 40000 for pot 2.
  EXPECT_EQ(field("plant_seq"), "1");
  EXPECT_EQ(field("plant_grade"), "6");
  EXPECT_EQ(field("upgrade_payment"), "40000");
  EXPECT_TRUE(eng::testkit::httpRequests("updateUpgradePlant").empty());  // request 22 posts nothing
  EXPECT_TRUE(farm->getMenu()->isEnabled());
  EXPECT_FALSE(showing(farm->getUpgradeMark(1)));
  EXPECT_FALSE(farm->getPotButton(1)->isEnabled());

  // The order: closed, then the coins taken, then the report.
  storePot(2, 1, 0, 0);
  user()->setcoin(5000);
  pot->setDelegate(&order);
  // The tag counts pots from 1, so 3 means the pot stored at index 2. setPotNum takes the pot's
  // level and not its number: 1 here, as stored above, with an upgrade price of 5000.
  pot->setTag(3);
  pot->setPotNum(1);
  pot->setShow(true);
  // Drops the entry left by the opening, so that the list holds just what the purchase causes.
  order.events.clear();
  tapButton(pot->getBuyButton());
  EXPECT_EQ(order.events, (std::vector<std::string>{"hidden", "action 1 coins 0"}));
}

TEST_F(FarmTest, TheBoughtSeedCostsFiveHundredAfterTheTutorialAndNothingDuringIt) {
  show();
  PlantSeedPopup* seeds = farm->getSeedPopup();
  Recorder order;
  seeds->setDelegate(&order);
  // One coin short of the price, then the exact price. The second pass also checks that the popup
  // opens on the free seed again after the bought one was chosen in the first.
  for (const int coins : {499, 500}) {
    SCOPED_TRACE(coins);
    user()->setcoin(coins);
    tapButton(farm->getSowButton(0));
    ASSERT_TRUE(seeds->isShown());
    EXPECT_TRUE(seeds->getFreeCheck()->getIsToggled());
    EXPECT_EQ(seeds->getPriceLabel()->text(), "free");
    const int sounds = clicks();
    // The handler is called directly with the check box as its sender, and must play one click
    // sound itself and change the price from free to 500.
    seeds->onLv2(seeds->getBoughtCheck());
    EXPECT_EQ(clicks(), sounds + 1);
    EXPECT_EQ(seeds->getPriceLabel()->text(), "500");
    order.events.clear();
    tapButton(seeds->getBuyButton());
    if (coins == 499) {
      // Told 0, still open, nothing sown; closed, the next opening starts on the free seed.
      EXPECT_EQ(order.events, std::vector<std::string>{"action 0 coins 499"});
      EXPECT_TRUE(seeds->isShown());
      EXPECT_EQ(model()->getPlantState(0), ManagerPlant::kEmpty);
      tapButton(seeds->getCloseButton());
      env.stepSeconds(0.4);
    }
  }
  // 500: closed first, then told 1 with the coins taken.
  EXPECT_EQ(order.events, (std::vector<std::string>{"hidden", "action 1 coins 0"}));
  EXPECT_EQ(model()->getSeed(0), ManagerPlant::kBoughtSeed);
  EXPECT_EQ(model()->getPlantState(0), ManagerPlant::kGrowing);
  EXPECT_TRUE(showing(farm->getTimerPanel(0)));
  EXPECT_TRUE(farm->getMenu()->isEnabled());
  // Sowing posts nothing: the requests so far are the state requests of the opening.
  EXPECT_EQ(eng::testkit::httpRequests().size(), eng::testkit::httpRequests("requestPlantState").size());

  // During the farm tutorial: the bought seed for nothing, told 1 before it closes.
  user()->setisTutorialPlant(false);
  storePot(1, 1, 0, 0);
  user()->setcoin(0);
  // The tag counts from 1 and the pot index from 0, so 2 and 1 both mean the second pot. They have
  // to agree, as no farm button sets them here.
  seeds->setTag(2);
  seeds->setPotIdx(1);
  seeds->setShow(true);
  seeds->onLv2(seeds->getBoughtCheck());
  order.events.clear();
  tapButton(seeds->getBuyButton());
  // The reverse of the normal order: here the listener is told while the popup is still open. With
  // 0 coins in hand the purchase goes through, so no price is checked.
  EXPECT_EQ(order.events, (std::vector<std::string>{"action 1 coins 0", "hidden"}));
  EXPECT_EQ(model()->getSeed(1), ManagerPlant::kBoughtSeed);
}

TEST_F(FarmTest, EachHarvestRewardIsReportedAndCreditedWhenTheRewardPopupCloses) {
  struct Row {
    int r;  // the draw modulo 1000
    int seed;
    int kind;
    const char* itemId;
    const char* value;
    int hearts, items[5];
    const char* icon;
    const char* text;
  };
  // Seed 1 is the free seed and seed 2 the bought one, each with its own bounds for the same draw:
  // 799 with the free seed is still one repair, while 730 with the bought seed already gives three
  // rockets. Kinds 1 to 8 pair a single reward with a triple one; 9 and 10 are single.
  const Row rows[] = {
      {0, 1, 1, "id_heart", "1", 1, {0, 0, 0, 0, 0}, "ui_icon_016.png", "1 heart"},
      {100, 2, 2, "id_heart", "3", 3, {0, 0, 0, 0, 0}, "ui_icon_016.png", "3 hearts"},
      {799, 1, 3, "id_item_1", "1", 0, {1, 0, 0, 0, 0}, "ui_icon_011.png", "1 repair"},
      {600, 2, 4, "id_item_1", "3", 0, {3, 0, 0, 0, 0}, "ui_icon_011.png", "3 repairs"},
      {959, 1, 5, "id_item_2", "1", 0, {0, 1, 0, 0, 0}, "ui_icon_012.png", "1 rocket"},
      {730, 2, 6, "id_item_2", "3", 0, {0, 3, 0, 0, 0}, "ui_icon_012.png", "3 rockets"},
      {994, 1, 7, "id_item_3", "1", 0, {0, 0, 1, 0, 0}, "ui_icon_013.png", "1 wind"},
      {969, 2, 8, "id_item_3", "3", 0, {0, 0, 3, 0, 0}, "ui_icon_013.png", "3 winds"},
      {998, 1, 9, "id_item_4", "1", 0, {0, 0, 0, 1, 0}, "ui_icon_014.png", "1 wheel"},
      {990, 2, 10, "id_item_5", "1", 0, {0, 0, 0, 0, 1}, "ui_icon_015.png", "1 food"},
  };
  show();
  PlantGetPopup* reward = farm->getRewardPopup();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    clearItems();
    const int heartsBefore = hearts();
    storePot(2, 1, r.seed, 0, 21600);
    farm->setPlantState();
    // Must come right before the tap. Any other draw in between would use up the prepared number
    // and the harvest would give another reward.
    seedFor(r.r);
    tapButton(farm->getHarvestButton(2));
    // Pot 3 is stored empty at once, the reward owed until the popup closes.
    EXPECT_EQ(field("plant_seq"), "2");
    EXPECT_EQ(field("item_id"), r.itemId);
    EXPECT_EQ(field("item_value"), r.value);
    EXPECT_EQ(user()->getplant3Seed(), 0);
    EXPECT_EQ(user()->getharvestReward(), r.kind);
    EXPECT_EQ(user()->getharvestRewardPot(), 2);
    EXPECT_EQ(hearts(), heartsBefore);
    // The reveal: the icon and text only at 2.5 s, with the OK button.
    env.stepSeconds(2.4);
    // 2.4 s is just before the reveal and the next step ends at 2.9 s, just after it, so the
    // change is caught from both sides.
    EXPECT_TRUE(showing(reward->getPlant()));
    EXPECT_FALSE(showing(reward->getRewardIcon()));
    EXPECT_FALSE(showing(reward->getOkButton()));
    env.stepSeconds(0.5);
    EXPECT_FALSE(showing(reward->getPlant()));
    EXPECT_TRUE(showing(reward->getRewardIcon()));
    EXPECT_EQ(frameOf(reward->getRewardIcon()), r.icon);
    EXPECT_EQ(text(reward->getRewardText()), r.text);
    tapButton(reward->getOkButton());
    env.stepSeconds(0.4);
    // Hearts were unchanged right after the harvest and grow here, so the credit belongs to the
    // closing of the popup.
    EXPECT_EQ(hearts(), heartsBefore + r.hearts);
    const int held[] = {user()->getitem1(), user()->getitem2(), user()->getitem3(), user()->getitem4(),
                        user()->getitem5()};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(held[i], r.items[i]) << "item " << i + 1;
    EXPECT_EQ(user()->getharvestReward(), 0);
    EXPECT_TRUE(showing(farm->getSowButton(2)));
    EXPECT_TRUE(farm->getMenu()->isEnabled());
  }
}

TEST_F(FarmTest, AHarvestOfAPotWithoutASeedReportsNoItemAndCreditsNothing) {
  show();
  PlantGetPopup* reward = farm->getRewardPopup();
  // A reward from before, three repairs, is put in so that the test can see whether an empty
  // harvest overwrites or credits it.
  reward->setItemNum(4);
  reward->setTag(1);
  // Called directly, because an empty pot has no harvest button to tap. The tag set above picks
  // the pot, counted from 1.
  farm->requestHarvestPlant();  // pot 1 is empty: the farm model draws kind 0
  EXPECT_EQ(field("item_id"), "");
  EXPECT_EQ(field("item_value"), "0");
  EXPECT_EQ(user()->getharvestReward(), 0);
  env.stepSeconds(3);
  EXPECT_EQ(frameOf(reward->getRewardIcon()), "ui_icon_011.png");  // the last reward's
  tapButton(reward->getOkButton());
  // Kind 4 would have added three, so 0 shows that the old icon is a picture only and not a
  // reward.
  EXPECT_EQ(user()->getitem1(), 0);
}

TEST_F(FarmTest, ARewardLeftOwedByARunThatEndedIsCreditedOnceAtTheNextStart) {
  storePot(1, 1, 1, 0, 21600);
  show();
  seedFor(500);  // the free seed's kind 2: three hearts
  tapButton(farm->getHarvestButton(1));
  ASSERT_EQ(user()->getharvestReward(), 2);
  const int heartsBefore = hearts();
  // The run ends with the reward popup open; nothing is kept but the store.
  env.restart();
  // The instance is fetched again, as the one from before the restart is gone. The 2 can come from
  // the store alone.
  EXPECT_EQ(UserData::getInstance()->getharvestReward(), 2);
  EXPECT_EQ(eng::KeyValueStore::instance().has("USER_DATA_HARVESTREWARD"), true);
  PlantPopup::creditPendingHarvest();
  // The first call clears the owed reward along with the credit, so the second finds nothing.
  // Without that the hearts would rise by 6 and not by 3.
  PlantPopup::creditPendingHarvest();
  EXPECT_EQ(UserData::getInstance()->getheart(), heartsBefore + 3);
  EXPECT_EQ(UserData::getInstance()->getharvestReward(), 0);
  EXPECT_EQ(ManagerPlant::sharedManagerPlant()->getPlantState(1), ManagerPlant::kEmpty);
  // A damaged value is none.
  eng::KeyValueStore::instance().set("USER_DATA_HARVESTREWARD", "11 x");
  env.restart();
  EXPECT_EQ(UserData::getInstance()->getharvestReward(), 0);
}

TEST_F(FarmTest, TheTutorialHarvestOfPotOneSendsNothingOwesNothingAndCreditsNothing) {
  user()->setisTutorialPlant(false);
  show();
  model()->setSeed(0, ManagerPlant::kFreeSeed);
  // Brings the pot sown above to ripeness without its growth time: the harvest button must show
  // within 1.1 s.
  model()->onTutorialEvent();
  env.stepSeconds(1.1);
  ASSERT_TRUE(showing(farm->getHarvestButton(0)));
  tapButton(farm->getHarvestButton(0));
  EXPECT_TRUE(eng::testkit::httpRequests("requestHarvestPlant").empty());
  // The popup gets a reward to show although nothing is owed, so the later closing must add no
  // item.
  EXPECT_EQ(farm->getRewardPopup()->getItemNum(), ManagerPlant::kTutorialReward);
  EXPECT_EQ(user()->getharvestReward(), 0);
  EXPECT_EQ(model()->getPlantState(0), ManagerPlant::kEmpty);
  // Past the reveal at 2.5 s, since the OK button is hidden before that.
  env.stepSeconds(3);
  tapButton(farm->getRewardPopup()->getOkButton());
  EXPECT_EQ(user()->getitem1(), 0);
}

TEST_F(FarmTest, CleaningAWitheredPotSendsItsIndexAndLeavesItEmpty) {
  storePot(1, 3, 2, 0, 0);
  show();
  ASSERT_TRUE(showing(farm->getCleanButton(1)));
  tapButton(farm->getCleanButton(1));
  const std::vector<std::string> bodies = eng::testkit::httpBodies("updatePlantClean");
  ASSERT_FALSE(bodies.empty());  // a failed transfer is sent again
  // Cleaning names one pot by its index from 0 as a plain string, unlike the state request, which
  // sends an array.
  EXPECT_NE(bodies[0].find(R"("plant_seq":"1")"), std::string::npos) << bodies[0];
  EXPECT_EQ(model()->getPlantState(1), ManagerPlant::kEmpty);
  EXPECT_EQ(user()->getplant2Seed(), 0);
  EXPECT_TRUE(showing(farm->getSowButton(1)));
}

TEST_F(FarmTest, PotOnesButtonsAndThePopupButtonsLieInsideTheFarmTutorialsHoles) {
  // The holes are in the content frame, lifted with the popups' content layers.
  auto inside = [](eng::Node* button, eng::Rect hole) {
    // The whole box must lie in the hole, not just its centre, because a tap on a part outside it
    // would be blocked. Touching edges count as inside.
    const eng::Rect box = button->boundingBox();
    return box.minX() >= hole.minX() && box.maxX() <= hole.maxX() && box.minY() >= hole.minY() &&
           box.maxY() <= hole.maxY();
  };
  // x, y, width and height: pot 1's hole runs from 98 to 233 and from 216 to 276, the popups' hole
  // from 235 to 410 and from 245 to 317. A button moved or enlarged past these bounds fails here.
  const eng::Rect potHole(98, 216, 135, 60);
  const eng::Rect popupHole(235, 245, 175, 72);
  for (MyMenuItemSprite* b :
       {farm->getSowButton(0), farm->getHarvestButton(0), farm->getCleanButton(0), farm->getBuyPotButton(0)})
    EXPECT_TRUE(inside(b, potHole));
  EXPECT_TRUE(inside(farm->getSeedPopup()->getBuyButton(), popupHole));
  EXPECT_TRUE(inside(farm->getPotPopup()->getBuyButton(), popupHole));
  EXPECT_TRUE(inside(farm->getRewardPopup()->getOkButton(), popupHole));
}

}  // namespace
}  // namespace tw
