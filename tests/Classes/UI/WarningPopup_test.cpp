/*
 * Drives one confirmation dialog through a running scene and checks which buttons show, where the
 * message box sits, and what its delegate hears. The fixture builds the dialog hidden and joins it
 * to a recording listener. A typical test then picks the buttons, shows the dialog, steps time
 * until the animation is over, taps a button's centre and compares the recorded calls. Layout
 * tests read the nodes directly and need no tap.
 */
#include "UI/WarningPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "UI/MyMenuItemSprite.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/testkit/recorders.h"
#include "eng/text_label.h"
#include "support/engine_test.h"

namespace {

// Puts both callbacks into one list, so a test checks their order relative to each other as well
// as their content. A callback carrying a different popup than `expected` gets the prefix "other "
// and so fails the comparison.
class Listener : public LayerPopupDelegate {
 public:
  void onShowPopup(LayerPopup* p, bool shown) override {
    calls.push_back(std::string(p == expected ? "" : "other ") + (shown ? "show" : "hide"));
  }
  void onPopupNextAction(LayerPopup* p, int action) override {
    calls.push_back(std::string(p == expected ? "" : "other ") + "action " + std::to_string(action));
  }
  LayerPopup* expected = nullptr;
  std::vector<std::string> calls;
};

// The point is half the content size in the item's own space, converted through its parents, so it
// follows the dialog's current scale and position. Take it after the show animation has finished.
eng::Vec2 centreOf(eng::Node* item) {
  return item->convertToWorldSpace({item->contentSize().width / 2, item->contentSize().height / 2});
}

// The cast is unchecked: pass only images that really are sprites.
std::string frameOf(eng::Node* image) { return static_cast<eng::Sprite*>(image)->frameName(); }

class WarningPopupTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    env.useProjectResources();
    eng::testkit::addArtFrames("frames-ui.txt");
    dialog = WarningPopup::create();
    ASSERT_NE(dialog, nullptr);
    // The listener has to know the dialog before the first callback, or that call would be
    // recorded as coming from another popup.
    listener.expected = dialog;
    dialog->setDelegate(&listener);
    dialog->setVisible(false);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(dialog, 1);
    env.runScene(scene);
  }
  // `corner` is the lower-left corner, while the label's position is its centre. For a 466 x 211
  // box at (92, 363) the expected position is (325, 468.5).
  void expectBox(eng::Size box, eng::Vec2 corner) {
    eng::TextLabel* label = dialog->getMessageLabel();
    EXPECT_EQ(label->dimensions(), box);
    EXPECT_EQ(label->position(), corner + eng::Vec2(box.width / 2, box.height / 2));
  }
  std::vector<bool> visibleButtons() const {
    return {dialog->getCloseButton()->isVisible(), dialog->getYesButton()->isVisible(),
            dialog->getNoButton()->isVisible()};
  }

  WarningPopup* dialog = nullptr;
  Listener listener;
};

// The expected text is read from the same string table, so rewording entry 34 does not break the
// test. The bounding box origins are lower-left corners.
TEST_F(WarningPopupTest, ANewDialogShowsEntry34AndOnlyItsCloseButton) {
  EXPECT_EQ(dialog->getMessageLabel()->text(), DataGameSetup::sharedDataGameSetup()->getString(34));
  EXPECT_EQ(visibleButtons(), (std::vector<bool>{true, false, false}));
  expectBox({466, 211}, {92, 363});
  EXPECT_FLOAT_EQ(dialog->getMessageLabel()->fontSize(), 27);
  eng::Node* background = dialog->getContentLayer()->getChildByTag(WarningPopup::kBackgroundTag);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->boundingBox().origin, eng::Vec2(23, 310));
  EXPECT_EQ(dialog->getYesButton()->boundingBox().origin, eng::Vec2(339, 350));
  EXPECT_EQ(dialog->getNoButton()->boundingBox().origin, eng::Vec2(126, 350));
  EXPECT_EQ(dialog->getCloseButton()->boundingBox().origin, eng::Vec2(538, 572));
}

TEST_F(WarningPopupTest, TheButtonOperationsChooseButtonsAndLabelLayout) {
  dialog->setOkButton(true);
  EXPECT_EQ(visibleButtons(), (std::vector<bool>{false, true, true}));
  // Both layouts keep the top edge at 574 (413 + 161 and 363 + 211). Showing the answer buttons
  // raises the bottom edge by 50 to make room for them.
  expectBox({466, 161}, {92, 413});
  dialog->setOkButton(false);
  EXPECT_EQ(visibleButtons(), (std::vector<bool>{true, false, false}));
  expectBox({466, 211}, {92, 363});
  // Passing false here is not the same as `setOkButton(false)`: the no button becomes visible
  // beside the close button, while the label keeps its tall box.
  dialog->setOnlyOkButton(false);
  EXPECT_EQ(visibleButtons(), (std::vector<bool>{true, false, true}));
  expectBox({466, 211}, {92, 363});
}

TEST_F(WarningPopupTest, TheSingleOkButtonIsCentredWithTheLevelUpImagesAndAnswersOne) {
  dialog->setOnlyOkButton(true);
  EXPECT_EQ(visibleButtons(), (std::vector<bool>{false, true, false}));
  expectBox({466, 161}, {92, 413});
  MyMenuItemSprite* ok = dialog->getYesButton();
  EXPECT_FLOAT_EQ(ok->positionX(), 320);
  EXPECT_EQ(frameOf(ok->normalImage()), "ui_button_lvup_001.png");
  EXPECT_EQ(frameOf(ok->selectedImage()), "ui_button_lvup_002.png");
  dialog->setShow(true, true);
  // Lets the show animation run out before the button's centre is computed and tapped.
  env.stepSeconds(0.4);
  env.tap(centreOf(ok));
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"show", "hide", "action 1"}));
}

TEST_F(WarningPopupTest, EachButtonHidesTheDialogBeforeItsAnswerReachesTheListener) {
  struct Case {
    bool yesNo;
    int button;  // 0 close, 1 yes, 2 no
    const char* answer;
  };
  // The sound's result is expected to be 1, 2 and 3 over the three passes, although the recorder
  // is cleared in between. The expectation uses `button + 1`, so the cases must stay in button
  // order.
  for (Case c : {Case{false, 0, "action 0"}, Case{true, 1, "action 1"}, Case{true, 2, "action 0"}}) {
    listener.calls.clear();
    eng::testkit::audio().clear();
    dialog->setOkButton(c.yesNo);
    dialog->setShow(true, true);
    env.stepSeconds(0.4);
    MyMenuItemSprite* buttons[] = {dialog->getCloseButton(), dialog->getYesButton(), dialog->getNoButton()};
    env.tap(centreOf(buttons[c.button]));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"show", "hide", c.answer})) << c.button;
    // The shown state drops at the tap, while the node is checked for invisibility only after the
    // hide animation has had its 0.3 seconds.
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(eng::testkit::audio().calls(),
              (std::vector<std::string>{"playEffect Sound/game_se_button_001.mp3 loop=0 -> " +
                                        std::to_string(c.button + 1)}));
    env.stepSeconds(0.3);
    EXPECT_FALSE(dialog->isVisible()) << c.button;
  }
}

TEST_F(WarningPopupTest, WithEffectsOffAButtonClosesWithoutASound) {
  UserData::getInstance()->setisSettingSoundEffect(false);
  dialog->setShow(true, true);
  env.stepSeconds(0.4);
  env.tap(centreOf(dialog->getCloseButton()));
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"show", "hide", "action 0"}));
  EXPECT_TRUE(eng::testkit::audio().calls().empty());
}

TEST_F(WarningPopupTest, ExtraHeightGrowsTheBoxAboutItsCentreAndLowersTheAnswerButtons) {
  dialog->setOkButton(true);
  const eng::Vec2 centre = dialog->getMessageLabel()->position();
  const float yesY = dialog->getYesButton()->positionY(), noY = dialog->getNoButton()->positionY();
  // The extra 41 points make the box 161 + 41 = 202 high around an unchanged centre. The buttons
  // go down by 20, the whole-number half of 41. The 20 passed as second argument changes the
  // system font size and leaves `fontSize` at 27.
  dialog->setText("Restore?", 20, 41);
  EXPECT_EQ(dialog->getMessageLabel()->dimensions(), eng::Size(466, 202));
  EXPECT_EQ(dialog->getMessageLabel()->position(), centre);
  EXPECT_FLOAT_EQ(dialog->getYesButton()->positionY(), yesY - 20);
  EXPECT_FLOAT_EQ(dialog->getNoButton()->positionY(), noY - 20);
  EXPECT_EQ(dialog->getMessageLabel()->text(), "Restore?");
  EXPECT_FLOAT_EQ(dialog->getMessageLabel()->systemFontSize(), 20);
  EXPECT_FLOAT_EQ(dialog->getMessageLabel()->fontSize(), 27);
}

TEST_F(WarningPopupTest, TheDialogAlwaysAnimates) {
  // The second argument is false in both calls, yet showing starts at half scale and hiding leaves
  // the dialog visible until time has passed.
  dialog->setShow(true, false);
  EXPECT_FLOAT_EQ(dialog->getContentLayer()->scale(), 0.5f);
  env.stepSeconds(0.4);
  dialog->setShow(false, false);
  EXPECT_TRUE(dialog->isVisible());
  env.stepSeconds(0.3);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(WarningPopupTest, TheImageVariantsReplaceTheAnswerButtonsImages) {
  dialog->setOkButton(true, 0);
  EXPECT_EQ(frameOf(dialog->getYesButton()->normalImage()), "ui_button_restore_001.png");
  EXPECT_EQ(frameOf(dialog->getNoButton()->selectedImage()), "ui_button_start_002.png");
  // Runs on top of variant 0, so it shows that both images of the no button are replaced again.
  dialog->setVersionCheck();
  EXPECT_EQ(frameOf(dialog->getNoButton()->normalImage()), "ui_button_LATER_001.png");
  EXPECT_EQ(frameOf(dialog->getNoButton()->selectedImage()), "ui_button_LATER_002.png");
}

}  // namespace
