/*
 * Drives the host seam with the native backend behind it: each fixture test starts with the test
 * host registered, makes calls through HostSeam's static functions and checks their status, the
 * backend's call record or the log. The signature test needs no backend and checks the parser
 * alone. The last test puts in a backend of its own to check who keeps it alive during a call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/host/host_seam.h"
#include "eng/host/host_signature.h"
#include "eng/host/native/native_host_backend.h"
#include "engine/host/host_call_cases.h"
#include "engine/host/native_test_host.h"
#include "support/engine_test.h"

namespace {

using eng::HostArgs;
using eng::HostSeam;
using eng::HostStatus;

class NativeHostTest : public tw::EngineTest {
 protected:
  void SetUp() override { tw::registerNativeTestHost(HostSeam::native()); }
};

TEST_F(NativeHostTest, SharedHostCallTable) { tw::runHostCallCases({}); }

TEST_F(NativeHostTest, RecordsEveryCallFoundOrNot) {
  // Drops what was recorded so far, so that the indexes below start at 0.
  HostSeam::native().clearCalls();
  HostSeam::callOnActivity(tw::kTestHostClass, "Buy", "(Ljava/lang/String;)V", {std::string("fullkey")});
  HostSeam::callStatic("FaceBook/FaceBook", "onPostScore", "(I)V", {5});
  auto calls = HostSeam::native().calls();
  // Two calls leave three records, because callOnActivity first fetches its object through the
  // static activityPointer and then calls Buy on it. The third has a class that the test host
  // doesn't register, and is recorded all the same.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].method.name, "activityPointer");
  EXPECT_EQ(calls[1].method.name, "Buy");
  EXPECT_FALSE(calls[1].method.isStatic);
  EXPECT_EQ(calls[1].args, (HostArgs{std::string("fullkey")}));
  EXPECT_EQ(calls[1].status, HostStatus::Ok);
  EXPECT_EQ(calls[2].method.className, "FaceBook/FaceBook");
  EXPECT_EQ(calls[2].status, HostStatus::NotFound);
}

TEST_F(NativeHostTest, InstanceCallsNeedAnObjectOfTheirClass) {
  // A live object, but of another class than the one named in the call.
  auto stranger = std::make_shared<eng::NativeHostObject>("com/velmora/quillmere/KakaotalkApi");
  EXPECT_EQ(HostSeam::callMethod(stranger, tw::kTestHostClass, "showAd", "()V").status, HostStatus::BadCall);
  EXPECT_EQ(HostSeam::callMethod(nullptr, tw::kTestHostClass, "showAd", "()V").status, HostStatus::BadCall);
  EXPECT_EQ(env.logCount("host:"), 2);
}

TEST_F(NativeHostTest, ResetLeavesAFreshStandIn) {
  EXPECT_TRUE(HostSeam::hasStatic(tw::kTestHostClass, "ping", "()V"));
  // Registrations go together with the recorded calls, so ping is no longer found until the test
  // host is registered again.
  HostSeam::reset();
  EXPECT_FALSE(HostSeam::hasStatic(tw::kTestHostClass, "ping", "()V"));
  EXPECT_TRUE(HostSeam::native().calls().empty());
}

TEST(HostSignatureTest, ReadsTheKindsTheSeamPasses) {
  using eng::HostArgKind;
  using eng::HostResultKind;
  struct Case {
    const char* signature;
    bool valid;
    std::vector<HostArgKind> args;
    HostResultKind result;
  };
  // An Object[] argument reads as StringArray, just like String[], while an array result of any
  // element type here reads as Object. An int may be passed in but not returned, so "(IZ)V" is
  // valid and "()I" is not.
  const Case cases[] = {
      {"()V", true, {}, HostResultKind::Void},
      {"(IZ)V", true, {HostArgKind::Int, HostArgKind::Bool}, HostResultKind::Void},
      {"(Ljava/lang/String;[Ljava/lang/Object;[Ljava/lang/String;)Ljava/lang/String;",
       true,
       {HostArgKind::String, HostArgKind::StringArray, HostArgKind::StringArray},
       HostResultKind::String},
      {"()Ljava/lang/Object;", true, {}, HostResultKind::Object},
      {"()[I", true, {}, HostResultKind::Object},
      {"()[[Ljava/lang/String;", true, {}, HostResultKind::Object},
      {"(J)V", false, {}, HostResultKind::Void},
      {"(Ljava/lang/Integer;)V", false, {}, HostResultKind::Void},
      {"()I", false, {}, HostResultKind::Void},
      {"(I", false, {}, HostResultKind::Void},
      {"I)V", false, {}, HostResultKind::Void},
      {"()Ljava/lang/Object", false, {}, HostResultKind::Void},
      {"()", false, {}, HostResultKind::Void},
      {"", false, {}, HostResultKind::Void},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    auto parsed = eng::HostSignature::parse(c.signature);
    ASSERT_EQ(parsed.has_value(), c.valid);
    // A refused signature has no kinds to compare; the args and result in those rows are only
    // fillers.
    if (!parsed) continue;
    EXPECT_EQ(parsed->args(), c.args);
    EXPECT_EQ(parsed->result(), c.result);
  }
}

// A backend replaced while a call into it runs (here by the call itself) lives until that call
// returns; the next call goes to the new one.
TEST_F(NativeHostTest, ABackendReplacedDuringACallOutlivesTheCall) {
  // Reports through a vector owned by the test, since the object itself is gone by the time of the
  // checks.
  struct Replacing : eng::HostBackend {
    explicit Replacing(std::vector<std::string>* events) : events(events) {}
    ~Replacing() override { events->push_back("gone"); }
    bool find(const eng::HostMethod&) override { return true; }
    eng::HostResult call(const eng::HostMethod&, const eng::HostSignature&, const eng::HostObject*,
                         const HostArgs&) override {
      // Takes this backend away from the seam while its own call is still running. The next line
      // reads the members events and calls, which would be freed memory if the seam didn't hold
      // the object until the call returns.
      HostSeam::setBackend(nullptr);
      events->push_back("returned " + std::to_string(calls++));
      return {HostStatus::Ok, std::nullopt, nullptr};
    }
    std::vector<std::string>* events;
    int calls = 0;
  };
  std::vector<std::string> events;
  HostSeam::setBackend(std::make_unique<Replacing>(&events));
  EXPECT_EQ(HostSeam::callStatic(tw::kTestHostClass, "showAd", "()V").status, HostStatus::Ok);
  // The order shows that the call finished before the destructor ran, and "gone" being there at
  // all shows that the seam let go of the backend once the call was over.
  EXPECT_EQ(events, (std::vector<std::string>{"returned 0", "gone"}));
  // Setting a null backend means going back to the native one.
  EXPECT_EQ(HostSeam::backend().get(), &HostSeam::native());
}

}  // namespace
