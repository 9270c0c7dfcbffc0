// Runs the desktop game headless for a number of frames with its own resources and a fresh
// writable folder, then checks the screenshot it saved: a PNG of the 640 x 960 frame that shows
// more than one colour. Usage: game_screenshot_check <tumbleward> <resources/> <frames> <out.png>.
// Exit code 0 when the screenshot is sound, 1 when not, 2 on bad arguments.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "eng/image/png_codec.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the game with the two folders set in its environment; its exit code, or -1.
int runGame(const std::string& game, const std::string& resources, const std::string& writable,
            const std::string& frames, const std::string& png) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("TUMBLEWARD_RESOURCES=" + resources);
  env.push_back("TUMBLEWARD_WRITABLE=" + writable);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args{game, "--headless", "--frames", frames, "--screenshot", png};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawn(&pid, game.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Empty when the screenshot is sound, else why not.
std::string checkScreenshot(const std::string& png) {
  std::ifstream in(png, std::ios::binary);
  if (!in) return "no screenshot at " + png;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<eng::Image> image =
      eng::decodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), png);
  if (!image) return "the screenshot is no readable PNG";
  if (image->width != 640 || image->height != 960)
    return "the screenshot is " + std::to_string(image->width) + " x " + std::to_string(image->height) +
           ", not 640 x 960";
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < image->pixels.size() && colours.size() < 2; i += 4) {
    const std::uint8_t* p = image->pixels.data() + i;
    colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
  }
  if (colours.size() < 2) return "the screenshot is blank (one colour all over)";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: game_screenshot_check <tumbleward> <resources/> <frames> <out.png>\n");
    return 2;
  }
  const std::string png = argv[4];
  std::string folder = (fs::temp_directory_path() / "tw-shot-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    std::fprintf(stderr, "cannot make a writable folder\n");
    return 1;
  }
  std::error_code ec;
  fs::remove(png, ec);  // a screenshot of an earlier run proves nothing

  const int code = runGame(argv[1], argv[2], folder + "/", argv[3], png);
  fs::remove_all(folder, ec);
  if (code != 0) {
    std::fprintf(stderr, "the game ended with code %d\n", code);
    return 1;
  }
  const std::string problem = checkScreenshot(png);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  std::printf("screenshot %s: 640 x 960, not blank\n", png.c_str());
  return 0;
}
