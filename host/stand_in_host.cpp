/*
 * Answers the game's calls to its activity on a desktop. The constructor starts one thread and
 * registers handlers with the native host backend under the activity's class name. A handler
 * either returns its value at once or queues a closure through answer(); run() takes the closures
 * in order, and they call back into the game through JniEntryPoints. The queue and its flags are
 * shared under mutex_.
 */
#include "stand_in_host.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>

#include "Network/JniEntryPoints.h"
#include "eng/host/host_seam.h"
#include "eng/host/native/native_host_backend.h"
#include "eng/log.h"

namespace {

using eng::HostArgs;
using eng::NativeHostObject;
using eng::NativeHostValue;

// A variable that is set but empty counts as unset and gives the fallback.
std::string environment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

std::string text(const HostArgs& args, std::size_t i) {
  return std::get<std::string>(args.at(i));
}

// The host methods that only show something on a device; here they leave a log line.
struct ShownMethod {
  const char* name;
  bool isStatic;
};
// Each entry becomes a "()V" handler in registerMethods(). ShowExit and showExit are separate
// entries, one an instance method and one static.
constexpr ShownMethod kShownMethods[] = {
    {"showUpdate", false}, {"ShowExit", false},  {"showAd", false},  {"hideAd", false},
    {"showFullAd", false}, {"showReview", true}, {"showExit", true},
};

}  // namespace

StandInHost::Settings StandInHost::settingsFromEnvironment() {
  return {environment("TUMBLEWARD_GAME_VERSION", "1.0.0"), environment("TUMBLEWARD_USER_ID", "standin-user")};
}

StandInHost::StandInHost(Settings settings)
    : settings_(std::move(settings)),
      activity_(std::make_shared<NativeHostObject>(kActivityClass)),
      orders_(0),
      answering_(false),
      stopping_(false) {
  // The thread starts in the body, once the flags above are set, because run() uses them at once.
  thread_ = std::thread([this] { run(); });
  registerMethods();
}

StandInHost::~StandInHost() {
  eng::NativeHostBackend& backend = eng::HostSeam::native();
  // Handlers go first, so the backend no longer holds functions that capture this object. Answers
  // still queued are then dropped, while one already running finishes before join() returns.
  for (const eng::HostMethod& method : registered_) backend.unregister(method);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    answers_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void StandInHost::answer(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    answers_.push_back(std::move(fn));
  }
  wake_.notify_one();
}

void StandInHost::waitForAnswers() {
  std::unique_lock<std::mutex> lock(mutex_);
  // An empty queue is not enough: the last answer may have left it and still be running. An answer
  // must not call this itself, as answering_ stays true until it returns.
  drained_.wait(lock, [this] { return stopping_ || (answers_.empty() && !answering_); });
}

void StandInHost::run() {
  for (;;) {
    std::function<void()> next;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Clearing the flag and testing the queue under one lock keeps waiters asleep when the
      // finished answer has queued another.
      answering_ = false;
      if (answers_.empty()) drained_.notify_all();
      wake_.wait(lock, [this] { return stopping_ || !answers_.empty(); });
      if (stopping_) return;
      next = std::move(answers_.front());
      answers_.pop_front();
      answering_ = true;
    }
    // Called with the mutex released, so an answer can lead back into answer() or Buy without
    // deadlock.
    next();
  }
}

void StandInHost::registerMethods() {
  eng::NativeHostBackend& backend = eng::HostSeam::native();
  const char* c = kActivityClass;
  auto add = [&](const char* name, const char* signature, bool isStatic, eng::NativeHostHandler handler) {
    if (isStatic)
      backend.registerStatic(c, name, signature, std::move(handler));
    else
      backend.registerMethod(c, name, signature, std::move(handler));
    // Remembered as registered, so the destructor can remove the same entries.
    registered_.push_back({c, name, signature, isStatic});
  };

  add("activityPointer", "()Ljava/lang/Object;", true, [this](const NativeHostObject*, const HostArgs&) {
    return NativeHostValue{std::nullopt, activity_};
  });
  add("getGameVersion", "()Ljava/lang/String;", false, [this](const NativeHostObject*, const HostArgs&) {
    return NativeHostValue{settings_.gameVersion, nullptr};
  });

  // The bridge's host methods. Those a device answers later answer on the stand-in's thread.
  add("Buy", "(Ljava/lang/String;)V", false, [this](const NativeHostObject*, const HostArgs& args) {
    std::string productId = text(args, 0);
    std::string orderId;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The counter is raised before use, so the first order is standin-order-1. The lock has to
      // end before answer(), which takes the same mutex.
      orderId = "standin-order-" + std::to_string(++orders_);
    }
    eng::log("stand-in host: Buy %s", productId.c_str());
    answer([productId, orderId] { JniEntryPoints::reciveBuyItem(productId, orderId); });
    return NativeHostValue{};
  });
  add("onFacebookLogin", "()V", false, [this](const NativeHostObject*, const HostArgs&) {
    eng::log("stand-in host: onFacebookLogin");
    answer([userId = settings_.userId] { JniEntryPoints::setUserId(userId); });
    return NativeHostValue{};
  });
  add("onBackupData", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", false,
      [this](const NativeHostObject*, const HostArgs& args) {
        std::string file = text(args, 1);
        eng::log("stand-in host: onBackupData %s", file.c_str());
        // Nothing is uploaded; the backup counts as sent when its file can be read.
        answer([file] {
          // The file is tried when the answer runs, not when the call arrives: "0" reports that it
          // opened, "1" that it did not.
          JniEntryPoints::reciveBackupSuccess(std::ifstream(file, std::ios::binary) ? "0" : "1");
        });
        return NativeHostValue{};
      });
  add("getOSversion", "()Ljava/lang/String;", true, [](const NativeHostObject*, const HostArgs&) {
    utsname name{};
    std::string version = ::uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : "unknown";
    return NativeHostValue{version, nullptr};
  });
  add("getDeviceName", "()Ljava/lang/String;", true, [](const NativeHostObject*, const HostArgs&) {
    return NativeHostValue{"desktop", nullptr};
  });
  for (const ShownMethod& shown : kShownMethods) {
    std::string name = shown.name;
    add(shown.name, "()V", shown.isStatic, [name](const NativeHostObject*, const HostArgs&) {
      eng::log("stand-in host: %s", name.c_str());
      return NativeHostValue{};
    });
  }
}
