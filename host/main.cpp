// Desktop entry point: the game in a window, or headless for a number of frames saved as PNG.
//
//   tumbleward [--resources DIR] [--headless FRAMES OUT.png]
//
// Resources are read from DIR (default: the current folder); the writable folder is
// $XDG_DATA_HOME/tumbleward/ (default ~/.local/share/tumbleward/).
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

std::string writableFolder() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  std::filesystem::path folder = base / "tumbleward";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder.string() + "/";
}

}  // namespace

int main(int argc, char** argv) {
  std::string resources;
  int frames = -1;
  std::string png;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc) {
      resources = argv[++i];
    } else if (std::strcmp(argv[i], "--headless") == 0 && i + 2 < argc) {
      frames = std::atoi(argv[++i]);
      png = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--resources DIR] [--headless FRAMES OUT.png]\n", argv[0]);
      return 2;
    }
  }
  eng::FileUtils& files = eng::FileUtils::instance();
  if (!resources.empty()) files.setResourceRoot(std::filesystem::absolute(resources).string());
  files.setWritablePath(writableFolder());

  // The host seam's native backend answers as the activity would; it lives as long as the game.
  StandInHost host(StandInHost::settingsFromEnvironment());
  HostAppPlatform platform;
  int code = 0;
  {
    AppDelegate app(&platform);
    code = frames >= 0 ? eng::runHeadless(app, frames, png) : eng::runDesktop(app, "Tumbleward");
  }
  // No transfer or call-back outlives the game.
  eng::HttpClient::resetInstance();
  return code;
}
