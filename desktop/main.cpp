// Desktop entry point: the stand-in host, the game's application object, and a window or, with
// --headless, a fixed number of frames drawn without a display (--frames N, --screenshot out.png).
// TUMBLEWARD_RESOURCES and TUMBLEWARD_WRITABLE override the resource folder (default: resources/
// under the working folder) and the writable folder (default: $XDG_DATA_HOME/tumbleward/ or
// ~/.local/share/tumbleward/). SIGINT, SIGTERM and SIGHUP end the game cleanly at its next frame,
// with the stored values written through the background handler, as on the phone.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "AppDelegate.h"
#include "HostAppPlatform.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/heap.h"
#include "eng/http/http_client.h"
#include "eng/log.h"
#include "eng/object.h"
#include "eng/platform/egl_headless/headless_loop.h"
#include "eng/platform/sdl/desktop_loop.h"
#include "eng/ptr.h"
#include "eng/scheduler.h"
#include "message_box.h"
#include "stand_in_host.h"

namespace {

constexpr const char* kUsage =
    "usage: tumbleward [--headless [--frames N] [--screenshot FILE]] | --help\n"
    "  (no flag)          the game in a window; needs a display (DISPLAY or WAYLAND_DISPLAY)\n"
    "  --headless         draws without a display: N frames at 60 a second of game time, then ends\n"
    "  --frames N         with --headless: how many frames, a whole number from 1 (default 120)\n"
    "  --screenshot FILE  with --headless: saves the last frame as a PNG (a relative FILE is taken\n"
    "                     from the folder tumbleward runs in)\n"
    "  --help             this text\n"
    "The resource folder is TUMBLEWARD_RESOURCES (default resources/ under the working folder);\n"
    "README.md lists the other settings.\n";

struct Options {
  bool help = false;
  bool headless = false;
  int frames = 120;
  std::string screenshot;
};

// Reads the arguments into options; false, with the error's one line in error, when they are not
// the usage's.
bool parse(int argc, char** argv, Options& options, std::string& error) {
  bool framesGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      const std::string value = hasValue ? argv[++i] : "";
      int n = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (value.empty() || ec != std::errc() || end != value.data() + value.size() || n < 1) {
        error = "--frames takes a whole number from 1, not \"" + value + "\"";
        return false;
      }
      options.frames = n;
      framesGiven = true;
    } else if (arg == "--screenshot") {
      options.screenshot = hasValue ? argv[++i] : "";
      if (options.screenshot.empty()) {
        error = "--screenshot takes the PNG file to write";
        return false;
      }
    } else {
      error = "unknown argument \"" + arg + "\"";
      return false;
    }
  }
  if (!options.headless && (framesGiven || !options.screenshot.empty())) {
    error = "--frames and --screenshot need --headless: a window runs until it is closed";
    return false;
  }
  return true;
}

std::string writableFolder() {
  // Set to the empty text is as unset: the working folder is no place for the player's data.
  if (const char* dir = std::getenv("TUMBLEWARD_WRITABLE"); dir && *dir) return dir;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/tumbleward/";
  if (const char* home = std::getenv("HOME")) return std::string(home) + "/.local/share/tumbleward/";
  return (std::filesystem::current_path() / "tumbleward-data/").string();
}

// The resource folder, or the empty text (after its one line) when it does not hold the game's data.
std::string resourceFolder() {
  const char* setting = std::getenv("TUMBLEWARD_RESOURCES");
  const std::string folder =
      setting && *setting ? std::string(setting) : (std::filesystem::current_path() / "resources/").string();
  std::error_code ec;
  const char* fault = !std::filesystem::is_directory(folder, ec) ? "does not exist"
                      : !std::filesystem::is_regular_file(std::filesystem::path(folder) / "Data/data_stage.json", ec)
                          ? "holds no Data/data_stage.json"
                          : nullptr;
  if (!fault) return folder;
  std::fprintf(stderr,
               "tumbleward: the resource folder %s %s; set TUMBLEWARD_RESOURCES to the game's resources/ folder\n",
               folder.c_str(), fault);
  return {};
}

bool displayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

// SIGINT, SIGTERM and SIGHUP are blocked in every thread (so blocked before any other thread
// starts) and taken by one thread of their own, which only records the first; the game reads it
// at its next frame.
class StopSignals {
 public:
  StopSignals() {
    sigemptyset(&set_);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set_, s);
    pthread_sigmask(SIG_BLOCK, &set_, nullptr);
    thread_ = std::thread([this] {
      const timespec tick{0, 100'000'000};
      while (!done_.load()) {
        const int s = sigtimedwait(&set_, nullptr, &tick);
        if (s > 0) {
          int none = 0;
          received_.compare_exchange_strong(none, s);
        }
      }
    });
  }
  ~StopSignals() {
    done_.store(true);
    thread_.join();
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  int received() const { return received_.load(); }

 private:
  sigset_t set_;
  std::atomic<bool> done_{false};
  std::atomic<int> received_{0};
  std::thread thread_;
};

// The game's application object, which also watches for a stop signal every frame: the stored
// values are written through the background handler, then the loop ends.
class DesktopApp : public AppDelegate {
 public:
  DesktopApp(AppPlatform* platform, const StopSignals& signals) : AppDelegate(platform), signals_(signals) {
    auto* watcher = new eng::Object();
    watcher_ = watcher;
    watcher->release();
  }
  ~DesktopApp() override {
    if (eng::Director* director = eng::Director::current()) director->scheduler().unscheduleUpdate(watcher_.get());
  }
  bool applicationDidFinishLaunching() override {
    if (!AppDelegate::applicationDidFinishLaunching()) return false;
    eng::Director::instance().scheduler().scheduleUpdate(
        watcher_.get(), [this](float) { checkStop(); }, false);
    return true;
  }

 private:
  void checkStop() {
    const int s = signals_.received();
    eng::Director& director = eng::Director::instance();
    if (s == 0 || director.isEnding()) return;
    eng::log("tumbleward: %s: storing and ending", s == SIGINT ? "SIGINT" : s == SIGTERM ? "SIGTERM" : "SIGHUP");
    applicationDidEnterBackground();
    director.end();
  }

  const StopSignals& signals_;
  eng::Ptr<eng::Object> watcher_;
};

}  // namespace

int main(int argc, char** argv) {
  eng::configureHeap();
  Options options;
  std::string error;
  if (!parse(argc, argv, options, error)) {
    std::fprintf(stderr, "tumbleward: %s (tumbleward --help shows the usage)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!options.headless && !displayNamed()) {
    std::fprintf(stderr,
                 "tumbleward: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                 "run with --headless to draw frames without one\n");
    return 1;
  }
  const std::string resources = resourceFolder();
  if (resources.empty()) return 1;

  StopSignals signals;
  eng::FileUtils& files = eng::FileUtils::instance();
  files.setResourceRoot(resources);
  const std::string writable = writableFolder();
  std::error_code ec;
  std::filesystem::create_directories(writable, ec);
  files.setWritablePath(writable);

  // The host seam's native backend answers as the activity would; it lives as long as the game.
  // In a window the person answers its questions; headless, its settings do.
  StandInHost::Settings settings = StandInHost::settingsFromEnvironment();
  if (!options.headless) settings.ask = askInMessageBox;
  StandInHost host(settings);
  HostAppPlatform platform;
  int code = 0;
  {
    DesktopApp app(&platform, signals);
    code =
        options.headless ? eng::runHeadless(app, options.frames, options.screenshot) : eng::runDesktop(app, "My Game");
  }
  if (code != 0 && !options.headless)
    std::fprintf(stderr,
                 "tumbleward: no window could be opened on the display (see the line above); "
                 "run with --headless to draw frames without one\n");
  // Shutdown order: the loop ended the game (eng::shutdownEngine: the main queue closed, then the
  // HTTP client, then the director). This is a no-op then, kept for a loop that returned early.
  // The stand-in host goes last, when `host` leaves scope: it joins its answer thread, whose late
  // answers the closed queue has dropped.
  eng::HttpClient::resetInstance();
  return code;
}
