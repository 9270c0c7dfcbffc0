// The desktop game's stand-in for the Java host activity: handlers on the host seam's native
// backend under the activity's class path, names and signatures. Like a device, it gives its
// answers (purchase, log-in, backup upload) later and on a thread of its own, through the game's
// native entry points (JniEntryPoints).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "eng/host/host_types.h"

class StandInHost {
 public:
  static constexpr const char* kActivityClass = "com/velmora/tumbleward/AppActivity";

  // A question put to the person where the phone shows a dialog: its title and text, and the
  // buttons, the confirming one first and the declining one last.
  struct Question {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
  };
  // Shows a question and returns the index of the button pressed (closing it counts as the last
  // button), or -1 when it cannot be shown. Called on the game's thread.
  using Asker = std::function<int(const Question&)>;

  struct Settings {
    // What "getGameVersion" returns.
    std::string gameVersion;
    // The user id the social log-in answers with.
    std::string userId;
    // False: every purchase is cancelled in the store and never answered.
    bool purchaseSucceeds = true;
    // True: the player confirms the exit prompt and the game ends.
    bool exitConfirmed = true;
    // In a window, the person is asked (exit prompt, update page, each purchase) and the two
    // settings above decide only when the question cannot be shown; none, headless and in tests.
    Asker ask = nullptr;
  };
  // Settings from the environment: TUMBLEWARD_GAME_VERSION (default "1.0.0"),
  // TUMBLEWARD_USER_ID (default "standin-user"), TUMBLEWARD_PURCHASE ("cancel" cancels every
  // purchase; default "success") and TUMBLEWARD_EXIT ("stay" declines the exit prompt; default
  // "confirm").
  static Settings settingsFromEnvironment();
  // Uploads the file at path for userId to address as a form of "user_id" and "uploaded_file";
  // true when the server answers 200 with the text "0". Blocking; any thread.
  static bool uploadBackup(const std::string& address, const std::string& path, const std::string& userId);

  // Registers the activity's methods on HostSeam::native() and starts the answer thread.
  explicit StandInHost(Settings settings);
  // Unregisters the methods, drops answers not given yet and joins the answer thread.
  ~StandInHost();
  StandInHost(const StandInHost&) = delete;
  StandInHost& operator=(const StandInHost&) = delete;

  // Runs fn on the stand-in's answer thread, after every answer queued before it.
  void answer(std::function<void()> fn);
  // Blocks until every answer queued so far has been given (tests, orderly exit).
  void waitForAnswers();
  const Settings& settings() const { return settings_; }

 private:
  void registerMethods();
  // The index of the person's answer, or fallback when nobody is asked.
  int ask(const Question& question, int fallback) const;
  void run();

  Settings settings_;
  std::shared_ptr<eng::HostObject> activity_;
  std::vector<eng::HostMethod> registered_;
  std::uint64_t orders_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable drained_;
  std::deque<std::function<void()>> answers_;
  bool answering_;
  bool stopping_;
  std::thread thread_;
};
