// The popups no screen opens: mail, coin, coupon, credit and event.
#include <gtest/gtest.h>

#include "Classes/Popup/popup_fixture.h"
#include "Popup/EventPopup.h"
#include "Popup/MailPopup.h"
#include "Popup/SmallPopup.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SpriteToggle.h"
#include "eng/object_array.h"
#include "eng/text_label.h"
#include "eng/widgets/table_view.h"

namespace {

// Opens each popup straight from its create method and checks what a tap changes. The mail popup
// builds a tab's page on first use and then switches between the pages, while both lists stay
// empty. The small popups share one closing path, and the event popup's close button gives the
// click sound but leaves the popup up.
class QuietPopupsTest : public tw::PopupTest {};

TEST_F(QuietPopupsTest, TheMailTabsBuildTheirPageOnceAndKeepBothAcceptButtonsDisabled) {
  MailPopup* mail = open(MailPopup::create());
  EXPECT_EQ(mail->getPage(MailPopup::kReceive), nullptr);
  EXPECT_EQ(mail->getPage(MailPopup::kRequest), nullptr);
  tapNode(mail->getTab(MailPopup::kRequest));
  eng::Layer* page = mail->getPage(MailPopup::kRequest);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(mail->getShownTab(), MailPopup::kRequest);
  EXPECT_FALSE(mail->getTab(MailPopup::kRequest)->getIsEnabled());
  // Called directly because the current tab's button is disabled; the same page pointer afterwards
  // shows that no second page was built.
  mail->onRequest(nullptr);
  EXPECT_EQ(mail->getPage(MailPopup::kRequest), page);
  tapNode(mail->getTab(MailPopup::kReceive));
  ASSERT_NE(mail->getPage(MailPopup::kReceive), nullptr);
  EXPECT_FALSE(page->isVisible());
  EXPECT_TRUE(mail->getPage(MailPopup::kReceive)->isVisible());
  // Comes after both tabs were opened, since the loop reads the button, table and list of each
  // page.
  mail->updateMail();
  for (int tab : {MailPopup::kReceive, MailPopup::kRequest}) {
    EXPECT_FALSE(mail->getAcceptButton(tab)->isEnabled()) << tab;
    EXPECT_EQ(mail->getTable(tab)->cellCount(), 0u) << tab;
    EXPECT_EQ(mail->getList(tab)->count(), 0u) << tab;
    EXPECT_EQ(mail->getSelection(tab), -1) << tab;
  }
}

TEST_F(QuietPopupsTest, TheSmallPopupsCloseWithOneClickAndTheEventNoticeStays) {
  for (int kind = 0; kind < 3; ++kind) {
    // The casts give the three branches one common type, which the conditional operator needs.
    SmallPopup* popup = kind == 0   ? static_cast<SmallPopup*>(CoinPopup::create())
                        : kind == 1 ? static_cast<SmallPopup*>(CouponPopup::create())
                                    : static_cast<SmallPopup*>(CreditPopup::create());
    open(popup);
    EXPECT_EQ(popup->getShowTouchPriority(), -149);
    const int before = clicks();
    tapNode(popup->getCloseButton());
    EXPECT_EQ(clicks(), before + 1);
    // The popup turns invisible only after its closing time, so the check waits.
    env.stepSeconds(0.3);
    EXPECT_FALSE(popup->isVisible());
  }
  EventPopup* event = open(EventPopup::create());
  EXPECT_FALSE(event->getTextLabel()->isVisible());
  EXPECT_FLOAT_EQ(event->getContentLayer()->scale(), 1.0f);
  const int before = clicks();
  tapNode(event->getCloseButton());
  EXPECT_EQ(clicks(), before + 1);
  env.stepSeconds(0.3);
  // The same wait that hid the small popups leaves this one shown.
  EXPECT_TRUE(event->isShown());
  EXPECT_TRUE(event->isVisible());
}

}  // namespace
