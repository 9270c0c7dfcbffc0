/*
 * Checks the hooks run by resetAllSingletons: their order, that a run uses them up, that a key
 * admits one hook until the next reset, and the helpers that clear a pointer slot. The hooks
 * written here capture locals by reference, so each test resets before it returns.
 */
#include "eng/reset_hooks.h"

#include <gtest/gtest.h>

#include <string>

#include "eng/object.h"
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

namespace {

struct Counted : eng::Object {
  explicit Counted(int* alive) : alive(alive) { ++*alive; }
  ~Counted() override { --*alive; }
  int* alive;
};

TEST_F(ResetHooksTest, OnceHooksRunOncePerResetAndRegisterAgainAfterIt) {
  int runs = 0;
  int key = 0;
  eng::registerResetHookOnce(&key, [&] { ++runs; });
  // The key is taken, so this function is dropped: runs becomes 1, where 100 or 101 would mean
  // that it ran.
  eng::registerResetHookOnce(&key, [&] { runs += 100; });
  eng::resetAllSingletons();
  EXPECT_EQ(runs, 1);
  eng::registerResetHookOnce(&key, [&] { ++runs; });
  eng::resetAllSingletons();
  EXPECT_EQ(runs, 2);
}

TEST_F(ResetHooksTest, SlotHelpersClearThePointerAndReleaseDeleteOrForget) {
  int alive = 0;
  static Counted* released = nullptr;
  static Counted* deleted = nullptr;
  static int* forgotten = nullptr;
  released = new Counted(&alive);
  deleted = new Counted(&alive);
  int owned = 0;
  forgotten = &owned;
  eng::releaseAtReset(released);
  eng::releaseAtReset(released);  // made again before the reset: still one hook
  eng::deleteAtReset(deleted);
  // Forgetting only nulls the slot. It points to a local int, which must not be deleted.
  eng::forgetAtReset(forgotten);
  ASSERT_EQ(alive, 2);
  eng::resetAllSingletons();
  EXPECT_EQ(released, nullptr);
  EXPECT_EQ(deleted, nullptr);
  EXPECT_EQ(forgotten, nullptr);
  EXPECT_EQ(alive, 0);
}

}  // namespace
