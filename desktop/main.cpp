// Desktop entry point: the stand-in host, the game's application object, and a window or, with
// --headless, a fixed number of frames drawn without a display (--frames N, --screenshot out.png).
// TUMBLEWARD_RESOURCES and TUMBLEWARD_WRITABLE override the resource folder (default: resources/
// under the working folder) and the writable folder (default: $XDG_DATA_HOME/tumbleward/ or
// ~/.local/share/tumbleward/).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppDelegate.h"
#include "HostAppPlatform.h"
#include "eng/file_utils.h"
#include "eng/http/http_client.h"
#include "eng/platform/egl_headless/headless_loop.h"
#include "eng/platform/sdl/desktop_loop.h"
#include "stand_in_host.h"

namespace {

struct Options {
  bool headless = false;
  int frames = 120;
  std::string screenshot;
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames" && i + 1 < argc) {
      options.frames = std::atoi(argv[++i]);
    } else if (arg == "--screenshot" && i + 1 < argc) {
      options.screenshot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: tumbleward [--headless] [--frames N] [--screenshot out.png]\n");
      return false;
    }
  }
  return true;
}

std::string writableFolder() {
  if (const char* dir = std::getenv("TUMBLEWARD_WRITABLE")) return dir;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/tumbleward/";
  if (const char* home = std::getenv("HOME")) return std::string(home) + "/.local/share/tumbleward/";
  return (std::filesystem::current_path() / "tumbleward-data/").string();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) return 2;

  eng::FileUtils& files = eng::FileUtils::instance();
  const char* resources = std::getenv("TUMBLEWARD_RESOURCES");
  files.setResourceRoot(resources ? resources : (std::filesystem::current_path() / "resources/").string());
  const std::string writable = writableFolder();
  std::error_code ec;
  std::filesystem::create_directories(writable, ec);
  files.setWritablePath(writable);

  // The host seam's native backend answers as the activity would; it lives as long as the game.
  StandInHost host(StandInHost::settingsFromEnvironment());
  HostAppPlatform platform;
  int code = 0;
  {
    AppDelegate app(&platform);
    code =
        options.headless ? eng::runHeadless(app, options.frames, options.screenshot) : eng::runDesktop(app, "My Game");
  }
  // Shutdown order: the loop ended the game (eng::shutdownEngine: the main queue closed, then the
  // HTTP client, then the director). This is a no-op then, kept for a loop that returned early.
  // The stand-in host goes last, when `host` leaves scope: it joins its answer thread, whose late
  // answers the closed queue has dropped.
  eng::HttpClient::resetInstance();
  return code;
}
