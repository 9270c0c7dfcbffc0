#include "eng/reset_hooks.h"

#include <gtest/gtest.h>

#include <string>

#include "support/engine_test.h"

namespace {

class ResetHooksTest : public tw::EngineTest {};

TEST_F(ResetHooksTest, ResetHooksRunInReverseOrderOnce) {
  std::string order;
  eng::registerResetHook([&] { order += "a"; });
  eng::registerResetHook([&] { order += "b"; });
  eng::resetAllSingletons();
  EXPECT_EQ(order, "ba");
  eng::resetAllSingletons();
  EXPECT_EQ(order, "ba");
}

}  // namespace
