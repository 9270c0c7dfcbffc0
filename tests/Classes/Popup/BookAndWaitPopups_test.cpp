// The monster book and the network wait overlay.
#include <gtest/gtest.h>

#include "Classes/Popup/popup_fixture.h"
#include "Popup/BookPopup.h"
#include "Popup/NetworkPopup.h"
#include "Scene/MapScene.h"
#include "Tutorial/StageTutorialLayer.h"
#include "UI/MonsterBookView.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/WarningPopup.h"
#include "eng/object_array.h"
#include "eng/text_label.h"
#include "eng/widgets/scroll_view.h"

namespace {

class BookAndWaitPopupsTest : public tw::PopupTest {};

TEST_F(BookAndWaitPopupsTest, TheBookHasFiftyFourCellsThreeToAColumnLockedUntilAKill) {
  user()->setKillMonster(1, 1);
  // The Ptr keeps the book alive after closing takes it out of the scene, so its parent can still
  // be checked below.
  eng::Ptr<BookPopup> book(BookPopup::create());
  open(book.get());
  ASSERT_EQ(book->getCells()->count(), 54u);
  EXPECT_EQ(book->getTitleLabel()->text(), "Monster book 0");
  const auto cell = [&](std::size_t i) { return book->getCells()->atAs<MonsterBookView>(i); };
  EXPECT_EQ(cell(0)->getMonsterNumber(), 1);
  // Only monster 1 has a kill, so its reward is readable while monster 2's stays masked.
  EXPECT_NE(cell(0)->getRewardLabel()->text(), "+???");
  EXPECT_EQ(cell(1)->getRewardLabel()->text(), "+???");
  // Top-left, then down the column; monster 4 heads the second column.
  EXPECT_EQ(cell(0)->position(), eng::Vec2(0, 396));
  EXPECT_EQ(cell(2)->position(), eng::Vec2(0, 0));
  EXPECT_EQ(cell(3)->position(), eng::Vec2(143, 396));
  // Cell 53 is in column 53 / 3 = 17, row 53 % 3 = 2, which puts it at the bottom of the last
  // column.
  EXPECT_EQ(cell(53)->position(), eng::Vec2(143 * 17, 0));
  // The height is three rows of 198. The width is 19 steps of 143, one more than the 18 columns
  // that 54 cells fill.
  EXPECT_EQ(book->getScrollView()->container()->contentSize(), eng::Size(2717, 594));
  // Closing removes it; the next book is new and sees the kills as they are then.
  const int before = clicks();
  tapNode(book->getCloseButton());
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_EQ(book->parent(), nullptr);
  // This kill is recorded after the first book was built, so only a book that reads user data at
  // creation can show it.
  user()->setKillMonster(2, 3);
  BookPopup* again = open(BookPopup::create());
  EXPECT_NE(again->getCells()->atAs<MonsterBookView>(1)->getRewardLabel()->text(), "+???");
}

TEST_F(BookAndWaitPopupsTest, TheWaitOverlayShowsAtOnceAndItsOkStartsTheMapTutorialOnlyWhenUnfinished) {
  // Both states run through the same steps, so the tutorial flag alone accounts for the different
  // count at the end.
  for (bool finished : {true, false}) {
    SCOPED_TRACE(finished);
    user()->setisTutorial(finished);
    NetworkPopup* wait = NetworkPopup::create();
    root->addChild(wait, 40);
    EXPECT_EQ(wait->opacity(), 100);
    EXPECT_EQ(wait->getWaitingLabel()->text(), "Please wait 0");
    wait->setShow(true);
    EXPECT_TRUE(wait->isVisible());
    EXPECT_FLOAT_EQ(wait->getContentLayer()->scale(), 1.0f);  // no opening animation
    wait->setPopup("Backup done");
    env.stepSeconds(0.4);
    WarningPopup* dialog = wait->getMessageDialog();
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(dialog->getMessageLabel()->text(), "Backup done");
    EXPECT_FALSE(dialog->getCloseButton()->isVisible());
    // The map's tutorial overlays (the map is made on demand and lives until the frame's end).
    auto tutorials = [] {
      int n = 0;
      // The lookup can give null, and having no map counts as zero overlays.
      if (MapScene* map = MapScene::existingInstance())
        for (eng::Node* child : map->children()) n += dynamic_cast<StageTutorialLayer*>(child) != nullptr;
      return n;
    };
    // Comparing counts before and after the tap keeps an overlay that was already on the map from
    // being taken for a new one.
    const int before = tutorials();
    tapNode(dialog->getYesButton());
    EXPECT_FALSE(wait->isVisible());
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(tutorials() - before, finished ? 0 : 1);
    // Taken out by hand so that the next round's overlay is not stacked on this one.
    wait->removeFromParent();
  }
}

}  // namespace
