/*
 * Passes answers from the host platform through the static entry points and checks where each one
 * ends up. An answer goes to the handler installed for its kind, or becomes a log line marked "(no
 * handler)" when there is none. Handlers are shared state that lasts from one call to the next,
 * until the singleton reset drops them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Network/JniEntryPoints.h"
#include "eng/reset_hooks.h"
#include "support/engine_test.h"

namespace {

class JniEntryPointsTest : public tw::EngineTest {};

TEST_F(JniEntryPointsTest, WithoutAHandlerEachAnswerIsLogged) {
  JniEntryPoints::reciveBuyItem("item5", "o-1");
  JniEntryPoints::setUserId("u");
  JniEntryPoints::reciveBackupSuccess("0");
  EXPECT_EQ(env.logLines(),
            (std::vector<std::string>{"reciveBuyItem item5 o-1 (no handler)", "setUserId u (no handler)",
                                      "reciveBackupSuccess 0 (no handler)"}));
}

TEST_F(JniEntryPointsTest, InstalledHandlersGetTheAnswersUntilTheReset) {
  std::vector<std::string> seen;
  JniEntryPoints::setReciveBuyItemHandler(
      [&](const std::string& p, const std::string& o) { seen.push_back(p + "/" + o); });
  JniEntryPoints::setSetUserIdHandler([&](const std::string& id) { seen.push_back(id); });
  JniEntryPoints::setReciveBackupSuccessHandler([&](const std::string& r) { seen.push_back("backup " + r); });
  JniEntryPoints::reciveBuyItem("fullkey0", "o-2");
  JniEntryPoints::setUserId("");
  JniEntryPoints::reciveBackupSuccess("00");
  EXPECT_EQ(seen, (std::vector<std::string>{"fullkey0/o-2", "", "backup 00"}));
  EXPECT_TRUE(env.logLines().empty());
  // The handlers hold a reference to the local "seen", so they must not outlive this test. After
  // the reset the next answer reaches the log, and the count stays at 3.
  eng::resetAllSingletons();
  JniEntryPoints::setUserId("after");
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(env.logCount("setUserId after (no handler)"), 1);
}

}  // namespace
