#include "eng/record_pool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace {

struct Record {
  double due;
  void* owner;
  int state;
};

// The layout the frame's passes rely on, and reuse; under AddressSanitizer the pool is the plain
// heap, so this runs in the build without it (tools/test.d/plain.sh).
TEST(RecordPoolTest, RecordsMadeInTurnLieInTurnAndGivenOnesAreTakenAgain) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "records come from the plain heap under AddressSanitizer";
#else
  eng::RecordPool<Record> pool;
  std::vector<void*> taken;
  for (int i = 0; i < 600; ++i) taken.push_back(pool.take());  // more than one block
  const auto address = [](void* p) { return reinterpret_cast<std::uintptr_t>(p); };
  for (std::size_t i = 1; i < 256; ++i) {
    EXPECT_EQ(address(taken[i]) - address(taken[i - 1]), address(taken[1]) - address(taken[0]));
    EXPECT_GE(address(taken[i]) - address(taken[i - 1]), sizeof(Record));
  }
  EXPECT_EQ(address(taken[0]) % alignof(std::max_align_t), 0u);
  EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size());
  pool.give(taken[7]);
  pool.give(taken[300]);
  EXPECT_EQ(pool.take(), taken[300]);  // the last given first
  EXPECT_EQ(pool.take(), taken[7]);
  for (void* p : taken) pool.give(p);
#endif
}

}  // namespace
