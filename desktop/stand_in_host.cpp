/*
 * Handlers registered on the native backend run on the calling thread: they log, may put a
 * question through ask(), and return a value or an empty one straight away. A result that comes
 * later is a closure passed to answer(), and run() takes these off the queue one at a time, in
 * order, on thread_. mutex_ guards the queue, the order counter and the two state flags, and it is
 * not held while a question is open or an answer runs. The handlers capture this, so the
 * destructor unregisters them before it stops the thread.
 */
#include "stand_in_host.h"

#include <curl/curl.h>
#include <sys/utsname.h>

#include <cstdlib>

#include "Network/JniEntryPoints.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/host/host_seam.h"
#include "eng/host/native/native_host_backend.h"
#include "eng/log.h"

namespace {

using eng::HostArgs;
using eng::NativeHostObject;
using eng::NativeHostValue;

// A variable set to an empty string counts as unset: an empty TUMBLEWARD_USER_ID still gives
// "standin-user".
std::string environment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// Returns a copy, which a queued answer can keep after the call's arguments are gone. An argument
// that holds another type throws from std::get and is not converted.
std::string text(const HostArgs& args, std::size_t i) { return std::get<std::string>(args.at(i)); }

// The host methods that only show something on a device; here they leave a log line.
struct ShownMethod {
  const char* name;
  bool isStatic;
};
constexpr ShownMethod kShownMethods[] = {
    {"showAd", false},
    {"hideAd", false},
    {"showFullAd", false},
    {"showReview", true},
};
// The two exit prompts (the back key's on the activity, and the static one).
constexpr ShownMethod kExitPrompts[] = {{"ShowExit", false}, {"showExit", true}};

// libcurl may call this several times for one response, so each piece is appended; data has no
// terminating zero. Returning anything other than size * count would make libcurl abort the
// transfer.
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// Seconds an upload may take before it counts as failed.
constexpr long kUploadTimeoutSeconds = 30;

}  // namespace

// The two switches compare with one exact word: "cancel" turns purchases off, while "Cancel" or
// "no" leaves them on. The asker stays null here, so ask() uses its fallbacks unless the caller
// sets one.
StandInHost::Settings StandInHost::settingsFromEnvironment() {
  Settings settings;
  settings.gameVersion = environment("TUMBLEWARD_GAME_VERSION", "1.0.0");
  settings.userId = environment("TUMBLEWARD_USER_ID", "standin-user");
  settings.purchaseSucceeds = environment("TUMBLEWARD_PURCHASE", "success") != "cancel";
  settings.exitConfirmed = environment("TUMBLEWARD_EXIT", "confirm") != "stay";
  return settings;
}

bool StandInHost::uploadBackup(const std::string& address, const std::string& path, const std::string& userId) {
  std::vector<std::uint8_t> data;
  if (!eng::FileUtils::readRegularFile(path, data)) {
    eng::log("stand-in host: no backup file at %s", path.c_str());
    return false;
  }
  const std::string bytes(data.begin(), data.end());
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  curl_mime* form = curl_mime_init(curl);
  curl_mimepart* part = curl_mime_addpart(form);
  curl_mime_name(part, "user_id");
  curl_mime_data(part, userId.c_str(), CURL_ZERO_TERMINATED);
  part = curl_mime_addpart(form);
  curl_mime_name(part, "uploaded_file");
  curl_mime_filename(part, "userbackup.dat");
  curl_mime_data(part, bytes.data(), bytes.size());
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  // The limit covers the whole transfer, connecting included.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kUploadTimeoutSeconds);
  // Without this libcurl may use signals for its timeouts, which does not suit a transfer run off
  // the main thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The handle refers to the form during the transfer, so the form is freed only after it.
  curl_mime_free(form);
  curl_easy_cleanup(curl);
  if (code != CURLE_OK) {
    eng::log("stand-in host: backup upload to %s failed: %s", address.c_str(), curl_easy_strerror(code));
    return false;
  }
  // An HTTP error such as 404 still ends with CURLE_OK, so the status is checked separately. The
  // body must match exactly: "0" followed by a newline counts as refused.
  if (status != 200 || body != "0") {
    eng::log("stand-in host: backup upload to %s refused (%ld)", address.c_str(), status);
    return false;
  }
  return true;
}

StandInHost::StandInHost(Settings settings)
    : settings_(std::move(settings)),
      activity_(std::make_shared<NativeHostObject>(kActivityClass)),
      orders_(0),
      answering_(false),
      stopping_(false) {
  // Started in the body, once the mutex, conditions and flags that run() uses are initialised.
  thread_ = std::thread([this] { run(); });
  registerMethods();
}

StandInHost::~StandInHost() {
  eng::NativeHostBackend& backend = eng::HostSeam::native();
  for (const eng::HostMethod& method : registered_) backend.unregister(method);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that run() cannot miss it between testing its condition and going to
    // sleep. An answer already running is finished first, so the join can last as long as an
    // upload.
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

// An empty queue is not enough, as the last answer may have been taken off and still be running;
// answering_ covers that time. Calling this from inside an answer would wait for itself.
void StandInHost::waitForAnswers() {
  std::unique_lock<std::mutex> lock(mutex_);
  drained_.wait(lock, [this] { return stopping_ || (answers_.empty() && !answering_); });
}

void StandInHost::run() {
  for (;;) {
    std::function<void()> next;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Cleared only after the previous answer has returned and its closure is destroyed, so a
      // waiter never sees the queue as drained too early.
      answering_ = false;
      if (answers_.empty()) drained_.notify_all();
      wake_.wait(lock, [this] { return stopping_ || !answers_.empty(); });
      if (stopping_) return;
      next = std::move(answers_.front());
      answers_.pop_front();
      answering_ = true;
    }
    // Runs without the lock, so an answer may itself call answer().
    next();
  }
}

int StandInHost::ask(const Question& question, int fallback) const {
  if (!settings_.ask) return fallback;
  const int answer = settings_.ask(question);
  // With two buttons only 0 and 1 are accepted; -1 or 2 gives the fallback.
  if (answer < 0 || answer >= static_cast<int>(question.buttons.size())) return fallback;
  eng::log("stand-in host: \"%s\" answered %s", question.text.c_str(), question.buttons[answer].c_str());
  return answer;
}

void StandInHost::registerMethods() {
  eng::NativeHostBackend& backend = eng::HostSeam::native();
  const char* c = kActivityClass;
  auto add = [&](const char* name, const char* signature, bool isStatic, eng::NativeHostHandler handler) {
    if (isStatic)
      backend.registerStatic(c, name, signature, std::move(handler));
    else
      backend.registerMethod(c, name, signature, std::move(handler));
    // Keeps the same class, name, signature and kind for the destructor to unregister.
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
      // The number is used up even when the purchase is cancelled: if "standin-order-1" is
      // cancelled, the next purchase gets "standin-order-2".
      orderId = "standin-order-" + std::to_string(++orders_);
    }
    const StandInHost::Question buy{
        "Store", "Buy \"" + productId + "\"? The purchase is not charged here.", {"Buy", "Cancel"}};
    // Button 0 is "Buy", so a fallback of 0 buys and 1 cancels.
    if (ask(buy, settings_.purchaseSucceeds ? 0 : 1) != 0) {
      // A cancelled store purchase is never answered, as on a device.
      eng::log("stand-in host: Buy %s cancelled", productId.c_str());
      return NativeHostValue{};
    }
    eng::log("stand-in host: Buy %s", productId.c_str());
    answer([productId, orderId] { JniEntryPoints::reciveBuyItem(productId, orderId); });
    return NativeHostValue{};
  });
  add("onFacebookLogin", "()V", false, [this](const NativeHostObject*, const HostArgs&) {
    eng::log("stand-in host: onFacebookLogin");
    // Copies the id into the closure, which then needs nothing from this object.
    answer([userId = settings_.userId] { JniEntryPoints::setUserId(userId); });
    return NativeHostValue{};
  });
  add("onBackupData", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", false,
      [this](const NativeHostObject*, const HostArgs& args) {
        std::string address = text(args, 0);
        std::string file = text(args, 1);
        std::string userId = text(args, 2);
        eng::log("stand-in host: onBackupData %s", file.c_str());
        // The upload runs on the stand-in's thread, as the device's would.
        answer([address, file, userId] {
          // The game is told "0" for success and "1" for any failure, a missing file included.
          // Later answers wait until the upload ends.
          JniEntryPoints::reciveBackupSuccess(uploadBackup(address, file, userId) ? "0" : "1");
        });
        return NativeHostValue{};
      });
  add("getOSversion", "()Ljava/lang/String;", true, [](const NativeHostObject*, const HostArgs&) {
    utsname name{};
    // A sysname of "Linux" and a release of "6.1.0" give "Linux 6.1.0".
    std::string version = ::uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : "unknown";
    return NativeHostValue{version, nullptr};
  });
  add("getDeviceName", "()Ljava/lang/String;", true, [](const NativeHostObject*, const HostArgs&) {
    return NativeHostValue{"desktop", nullptr};
  });
  for (const ShownMethod& prompt : kExitPrompts) {
    std::string name = prompt.name;
    add(prompt.name, "()V", prompt.isStatic, [this, name](const NativeHostObject*, const HostArgs&) {
      eng::log("stand-in host: %s", name.c_str());
      const StandInHost::Question quit{"Tumbleward", "Quit the game?", {"Quit", "Keep playing"}};
      // The question is settled on the calling thread; only its outcome travels through the queue.
      const bool confirmed = ask(quit, settings_.exitConfirmed ? 0 : 1) == 0;
      answer([confirmed] {
        eng::log("stand-in host: exit %s", confirmed ? "confirmed" : "declined");
        // The game ends on its own thread, at its next frame (dropped when it has ended already).
        if (confirmed) eng::postToMainThread([] { eng::Director::instance().end(); });
      });
      return NativeHostValue{};
    });
  }
  add("showUpdate", "()V", false, [this](const NativeHostObject*, const HostArgs&) {
    eng::log("stand-in host: showUpdate");
    // The result is ignored, as there is one button and nothing to decide; without an asker only
    // the log line remains.
    ask({"Update",
         "A newer version of Tumbleward is out. On the phone the store's page of the game opens here.",
         {"OK"}},
        0);
    return NativeHostValue{};
  });
  for (const ShownMethod& shown : kShownMethods) {
    std::string name = shown.name;
    add(shown.name, "()V", shown.isStatic, [name](const NativeHostObject*, const HostArgs&) {
      eng::log("stand-in host: %s", name.c_str());
      return NativeHostValue{};
    });
  }
}
