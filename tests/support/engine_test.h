// Base fixture: every test gets its own TestEnvironment (manual clock, temp folders, captured log).
#pragma once

#include <gtest/gtest.h>

#include "eng/testkit/test_kit.h"

namespace tw {

class EngineTest : public ::testing::Test {
 protected:
  eng::testkit::TestEnvironment env;
};

}  // namespace tw
