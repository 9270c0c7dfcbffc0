/*
 * Exercises the tutorial caption view, the ranking row and a bare TempleteView through their
 * getters, without running a scene. Each fixture writes its resources and art frames before a view
 * is created. The tutorial tests choose a caption by number and watch a listener record show and
 * hide calls, while the ranking tests build a DataRanking record, hand it to one shared row and
 * read the medal, rank and score back. Because that row is reused within a test, values left by an
 * earlier record are part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/UiTables.h"
#include "Popup/DataRanking.h"
#include "UI/ChallengeRankView.h"
#include "UI/LayerViewDelegate.h"
#include "UI/TempleteView.h"
#include "UI/TutorialTextView.h"
#include "eng/bitmap_label.h"
#include "eng/sprite.h"
#include "eng/testkit/recorders.h"
#include "eng/text.h"
#include "eng/text_label.h"
#include "support/engine_test.h"

namespace {

class ViewListener : public LayerViewDelegate {
 public:
  void onShowView(LayerView*, bool shown) override { calls.push_back(shown); }
  std::vector<bool> calls;
};

class TutorialTextViewTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    tw::ui::writeStrings(env, {{0, "Swap two pieces."}});
    eng::testkit::addArtFrames("frames-ui.txt");
  }
};

TEST_F(TutorialTextViewTest, TheCaptionShowsAStringTableEntryOrNothing) {
  TutorialTextView* view = TutorialTextView::create();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->contentSize(), eng::Size(640, 383));
  EXPECT_EQ(view->getCaptionLabel()->position(), eng::Vec2(57, 130));
  EXPECT_EQ(view->getCaptionLabel()->dimensions(), eng::Size(530, 170));
  EXPECT_EQ(view->getShowTouchPriority(), -149);
  struct Case {
    int n;
    const char* text;
  };
  // Entry 5 was not given in SetUp yet reads "s5", so the written table holds filler text for such
  // numbers. Both -1 and 100000 give an empty caption, and since one view is reused, that also
  // shows the previous text being cleared.
  for (Case c : {Case{0, "Swap two pieces."}, Case{-1, ""}, Case{5, "s5"}, Case{100000, ""}}) {
    view->setTextNum(c.n);
    EXPECT_EQ(view->getCaptionLabel()->text(), c.text) << c.n;
  }
}

TEST_F(TutorialTextViewTest, SetShowTellsTheListenerAndLeavesTheVisibilityAlone) {
  TutorialTextView* view = TutorialTextView::create();
  ViewListener listener;
  view->setDelegate(&listener);
  // Visibility is set to the opposite of the coming show state before each call, so a setShow that
  // changed visibility would fail the check after it.
  view->setVisible(false);
  view->setShow(true);
  EXPECT_FALSE(view->isVisible());
  EXPECT_TRUE(view->isShown());
  view->setVisible(true);
  view->setShow(false);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(listener.calls, (std::vector<bool>{true, false}));
  TempleteView* templ = eng::createObject<TempleteView>();
  ASSERT_NE(templ, nullptr);
  EXPECT_EQ(templ->getShowTouchPriority(), -149);
}

// Only the digits 0 to 9 are described (character ids 48 to 57), each 10 wide, which covers the
// rank numbers used here.
constexpr const char* kRankDigits =
    "info face=\"Rank\" size=20\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=16 pages=1\n"
    "page id=0 file=\"rank.png\"\n"
    "chars count=10\n"
    "char id=48 x=0 y=0 width=10 height=16 xadvance=10 page=0\n"
    "char id=49 x=0 y=0 width=10 height=16 xadvance=10 page=0\n"
    "char id=50 x=0 y=0 width=10 height=16 xadvance=10 page=0\n"
    "char id=51 x=0 y=0 width=10 height=16 xadvance=10 page=0\n"
    "char id=52 x=0 y=0 width=10 height=16 xadvance=10 page=0\n"
    "char id=53 x=0 y=0 width=10 height=16 xadvance=10 page=0\n"
    "char id=54 x=0 y=0 width=10 height=16 xadvance=10 page=0\n"
    "char id=55 x=0 y=0 width=10 height=16 xadvance=10 page=0\n"
    "char id=56 x=0 y=0 width=10 height=16 xadvance=10 page=0\n"
    "char id=57 x=0 y=0 width=10 height=16 xadvance=10 page=0\n";

class ChallengeRankViewTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    // The font must be in place before the row is created, and the label check below ends the
    // setup early if the row has no rank label to test.
    env.writeResource("fonts/font_ui_007.fnt", kRankDigits);
    eng::testkit::addArtFrames("frames-ui.txt");
    row = ChallengeRankView::create();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->getRankLabel(), nullptr);
  }
  void show(int rank, const char* score) {
    DataRanking* data = DataRanking::create();
    data->setRank(rank);
    data->setScore(eng::Text::create(score));
    row->setDataRank(data);
  }
  ChallengeRankView* row = nullptr;
};

TEST_F(ChallengeRankViewTest, TheFirstThreePlacesGetAMedalTheOthersTheirNumber) {
  struct Case {
    int rank;
    bool medal;
    const char* frame;
    const char* number;
  };
  // The medal ranks run first, so rank 7 also proves that the medal is hidden again and the number
  // comes back. Ranks 0 and -1 count as no place: the medal is hidden and the rank label is
  // visible but empty.
  for (Case c : {Case{1, true, "rank_font_001.png", ""}, Case{2, true, "rank_font_002.png", ""},
                 Case{3, true, "rank_font_003.png", ""}, Case{7, false, nullptr, "7"}, Case{0, false, nullptr, ""},
                 Case{-1, false, nullptr, ""}}) {
    show(c.rank, "1234567");
    EXPECT_EQ(row->getMedal()->isVisible(), c.medal) << c.rank;
    // Without a medal the sprite may keep its last frame, so the frame name is compared just for
    // the medal ranks.
    if (c.frame) {
      EXPECT_EQ(row->getMedal()->frameName(), c.frame);
    }
    EXPECT_EQ(row->getRankLabel()->isVisible(), !c.medal) << c.rank;
    EXPECT_EQ(row->getRankLabel()->text(), c.number) << c.rank;
    EXPECT_EQ(row->getMedal()->position(), eng::Vec2(13, 10));
    EXPECT_EQ(row->getScoreLabel()->text(), "1,234,567");
  }
}

TEST_F(ChallengeRankViewTest, ANullRecordChangesNothingAndTheNameIsLeftAlone) {
  show(7, "999");
  // The score of the earlier record has to survive the null, which is why a real record is shown
  // first.
  row->setDataRank(nullptr);
  EXPECT_EQ(row->getScoreLabel()->text(), "999");
  EXPECT_EQ(row->getNameLabel()->text(), "");
  EXPECT_EQ(row->contentSize(), eng::Size(433, 87));
  EXPECT_EQ(row->getShowTouchPriority(), -149);
}

TEST_F(ChallengeRankViewTest, AGarbledScoreTooLongToGroupIsShownAsItCame) {
  // Eight hundred nines exceed every built-in integer type and also the range of a double, which
  // ends near 309 digits, so the text can't pass through a number and must come back without
  // commas.
  const std::string digits(800, '9');
  show(5, digits.c_str());
  EXPECT_EQ(row->getScoreLabel()->text(), digits);
}

}  // namespace
