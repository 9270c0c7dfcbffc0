/*
 * Checks that formatted and ready-made lines arrive at the captured log complete, one entry per
 * call, both from one thread and from four threads logging at once.
 */
#include "eng/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/engine_test.h"

namespace {

class LogTest : public tw::EngineTest {};

TEST_F(LogTest, LinesReachTheOneSinkWhole) {
  eng::log("score %d of %s", 42, "stage");
  eng::log("trailing newline\n");
  // Long enough to show up a fixed-size format buffer, which would cut the line short.
  const std::string longText(3000, 'x');
  eng::log("%s", longText.c_str());
  eng::logLine("as given");
  ASSERT_EQ(env.logLines().size(), 4u);
  EXPECT_EQ(env.logLines()[0], "score 42 of stage");
  EXPECT_EQ(env.logLines()[1], "trailing newline");
  EXPECT_EQ(env.logLines()[2], longText);
  EXPECT_EQ(env.logLines()[3], "as given");
}

TEST_F(LogTest, LinesFromSeveralThreadsAreNotTorn) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) eng::log("thread %d line %d", t, i);
    });
  for (auto& th : threads) th.join();
  ASSERT_EQ(env.logLines().size(), 800u);
  // With a start position of 0, rfind only tests the prefix, so a fragment left by a torn line
  // fails.
  for (const std::string& line : env.logLines()) EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
}

}  // namespace
