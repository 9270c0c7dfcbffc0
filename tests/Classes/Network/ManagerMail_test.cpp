/*
 * Checks that the shared mail manager is one instance whose received and requested lists both
 * exist, and that both stay empty after a server list is handed in and an entry is removed.
 */
#include "Network/ManagerMail.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include "support/engine_test.h"

namespace {

class ManagerMailTest : public tw::EngineTest {};

TEST_F(ManagerMailTest, TheMailBoxStaysEmptyWhateverTheServerSends) {
  ManagerMail* mail = ManagerMail::sharedManager();
  EXPECT_EQ(mail, ManagerMail::sharedManager());
  ASSERT_NE(mail->getReceiveMail(), nullptr);
  ASSERT_NE(mail->getRequestMail(), nullptr);
  Json::Value list(Json::arrayValue);
  list.append(Json::Value("gift"));
  mail->setMailDataWithServer(list);
  mail->removeMailDataWithServer(eng::Text::create("gift"));
  EXPECT_EQ(mail->getReceiveMail()->count(), 0u);
  EXPECT_EQ(mail->getRequestMail()->count(), 0u);
}

}  // namespace
