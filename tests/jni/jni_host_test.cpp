/*
 * Checks the bridge between the game and its Java host in both directions, inside a JVM that is
 * already running. Calls to the host go through HostSeam, from the main thread and from a plain
 * native thread. Answers from the host enter through the JniEntryPoints handlers on a Java thread,
 * and each handler posts its work to the Director's main queue. That work runs when the test calls
 * step().
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Network/JniEntryPoints.h"
#include "eng/director.h"
#include "eng/host/host_seam.h"
#include "eng/host/jni/jni_host_backend.h"
#include "engine/host/host_call_cases.h"

namespace {

using eng::HostSeam;
using eng::HostStatus;

JNIEnv* mainEnv() { return eng::JniHostBackend::currentEnv(eng::JniHostBackend::javaVM()); }

TEST(JniHostTest, LoadingTheLibraryInstallsTheJniBackend) {
  ASSERT_NE(eng::JniHostBackend::javaVM(), nullptr);
  EXPECT_NE(dynamic_cast<eng::JniHostBackend*>(HostSeam::backend().get()), nullptr);
}

TEST(JniHostTest, SharedHostCallTable) {
  tw::runHostCallCases([](const tw::HostCallCase& k) {
    EXPECT_FALSE(mainEnv()->ExceptionCheck()) << "pending exception after " << k.name;
  });
}

TEST(JniHostTest, CallsFromANativeThreadAttachIt) {
  // Starts as a failure, so Ok can come only from the worker's own call.
  eng::HostStatus status = HostStatus::NotFound;
  std::string version;
  std::thread worker([&] {
    status = HostSeam::callStatic(tw::kTestHostClass, "ping", "()V").status;
    version = HostSeam::callOnActivity(tw::kTestHostClass, "getGameVersion", "()Ljava/lang/String;").text.value_or("");
  });
  // The join orders the worker's writes before the reads below, so no lock is needed.
  worker.join();
  EXPECT_EQ(status, HostStatus::Ok);
  EXPECT_EQ(version, "9.8.7");
  HostSeam::callStatic(tw::kTestHostClass, "lastCall", "()Ljava/lang/String;");
}

struct Answer {
  std::string what;
  bool onMainThread;
};

TEST(JniHostTest, EntryPointsCalledFromAJavaThreadReachTheGame) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::mutex mutex;
  std::vector<Answer> onHostThread;
  std::vector<Answer> onMain;
  auto record = [&](std::string what) {
    std::lock_guard<std::mutex> lock(mutex);
    onHostThread.push_back({what, std::this_thread::get_id() == mainThread});
    // The game's handlers carry their work over to the main thread.
    eng::Director::instance().mainQueue().post([&onMain, &mainThread, what] {
      // The task outlives this call of record, so it holds its own copy of the text.
      onMain.push_back({what, std::this_thread::get_id() == mainThread});
    });
  };
  JniEntryPoints::setReciveBuyItemHandler(
      [&](const std::string& p, const std::string& o) { record("buy " + p + " " + o); });
  JniEntryPoints::setSetUserIdHandler([&](const std::string& id) {
    // the host's own thread can call back into the host too
    HostSeam::callStatic(tw::kTestHostClass, "ping", "()V");
    record("user " + id);
  });
  JniEntryPoints::setReciveBackupSuccessHandler([&](const std::string& r) { record("backup " + r); });

  // Non-ASCII on purpose: ü is two UTF-8 bytes and the emoji four, while JNI's modified UTF-8
  // writes the emoji as a six-byte surrogate pair.
  const std::string order = "GPA.3372-\xC3\xBC";   // ü
  const std::string user = "id-\xF0\x9F\x98\x80";  // 😀
  eng::HostResult result = HostSeam::callStatic(tw::kTestHostClass, "answerFromHostThread", "([Ljava/lang/Object;)V",
                                                {std::vector<std::string>{"item5", order, user, "0"}});
  ASSERT_TRUE(result.ok()) << eng::toString(result.status);
  const std::vector<std::string> expected = {"buy item5 " + order, "user " + user, "backup 0"};
  // Read without the mutex, so the host thread must have delivered its answers before callStatic
  // returns. The size check also guards the indexing below.
  ASSERT_EQ(onHostThread.size(), 3u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(onHostThread[i].what, expected[i]);
    EXPECT_FALSE(onHostThread[i].onMainThread);
  }
  // Posted work waits for the next step.
  EXPECT_TRUE(onMain.empty());
  eng::Director::instance().step(1.0f / 60.0f);
  ASSERT_EQ(onMain.size(), 3u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(onMain[i].what, expected[i]);
    EXPECT_TRUE(onMain[i].onMainThread);
  }
  // This ping was made inside the user id handler, on the host's thread.
  EXPECT_EQ(HostSeam::callStatic(tw::kTestHostClass, "lastCall", "()Ljava/lang/String;").text, "ping");
  // The handlers capture this test's locals by reference and must not outlive them.
  JniEntryPoints::setReciveBuyItemHandler(nullptr);
  JniEntryPoints::setSetUserIdHandler(nullptr);
  JniEntryPoints::setReciveBackupSuccessHandler(nullptr);
  eng::Director::resetInstance();
}

}  // namespace
