// contact_sheet: one picture of every screen of the game, as its drawing test draws it.
//
//   contact_sheet --build DIR --font TTF --out FILE
//
// Each row of kScreens below is one screen: its title, the test binary of the build folder DIR
// and the test that draws it, and the PNG that test saves. The tool runs the tests of each binary
// once, with TW_SCREENSHOT_DIR naming a folder of its own, then lays the screens out six to a row
// at half size with their titles, and writes FILE. A screen whose picture is missing is drawn as
// an empty frame saying so, and the tool exits 1. A new screen is a new row, and the drawing test
// that saves its picture.
#include <cairo.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "picture.h"
#include "text_painter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Screen {
  const char* title;
  const char* binary;  // relative to the build folder
  const char* test;    // a GoogleTest filter
  const char* png;     // the file the test saves
};

constexpr const char* kGameTests = "tests/Classes/game_tests";

// Every screen that exists, in the order a player meets them.
constexpr const char* kScenes = "*SceneScreenshotTest.TheLoadingLogInAndStory*";
constexpr const char* kMap = "*SceneScreenshotTest.TheMapItsGate*";
constexpr const char* kMapPopups = "*SceneScreenshotTest.ThePopupsTheMapOpens*";
constexpr const char* kPopups = "PopupScreenshotTest.*";
constexpr const char* kBattleTutorial = "TutorialScreenshotTest.TheOverlayIsDrawn*";
constexpr const char* kMapTutorials = "TutorialScreenshotTest.TheMapTutorials*";

// Every screen that exists, in the order a player meets them.
constexpr Screen kScreens[] = {
    {"Logo", kGameTests, "LogoScreenTest.TheLogosBuildTheTitleCard*", "logo.png"},
    {"Update prompt (log-in sheet's dialog)", kGameTests, "LogoScreenTest.TheUpdatePrompt*", "update_prompt.png"},
    {"Loading", kGameTests, kScenes, "loading-960.png"},
    {"Log-in", kGameTests, kScenes, "login-960.png"},
    {"Story", kGameTests, kScenes, "story-960.png"},
    {"Map", kGameTests, kMap, "map-gate-960.png"},
    {"Map: settings", kGameTests, kMap, "map-settings-960.png"},
    {"Map: ready popup", kGameTests, kMapPopups, "map-popup-ready-960.png"},
    {"Map: hearts", kGameTests, kMapPopups, "map-popup-hearts-960.png"},
    {"Map: key gate", kGameTests, kMapPopups, "map-popup-key-960.png"},
    {"Map: infinity ready", kGameTests, kMapPopups, "map-popup-infinity-960.png"},
    {"Map: monster book", kGameTests, kMapPopups, "map-popup-book-960.png"},
    {"Map: farm", kGameTests, kMapPopups, "map-popup-farm-960.png"},
    {"Map tutorial", kGameTests, kMapTutorials, "tutorial_map_step05.png"},
    {"Farm tutorial", kGameTests, kMapTutorials, "tutorial_farm_step00.png"},
    {"Battle", kGameTests, "HudScreenshotTest.ABattleInProgress*", "hud_battle.png"},
    {"Battle board", kGameTests, "HudScreenshotTest.TheBoardsSixKinds*", "battle_board.png"},
    {"HUD: item tab", kGameTests, "HudScreenshotTest.TheItemTabOpens*", "hud_items.png"},
    {"HUD: menu tab", kGameTests, "HudScreenshotTest.TheMenuTabOpens*", "hud_menu.png"},
    {"Battle tutorial: swipe", kGameTests, kBattleTutorial, "tutorial_step02_swipe.png"},
    {"Battle tutorial: monsters", kGameTests, kBattleTutorial, "tutorial_step20_monsters.png"},
    {"Battle tutorial: repair", kGameTests, kBattleTutorial, "tutorial_step23_repair.png"},
    {"Battle tutorial: roulette", kGameTests, kBattleTutorial, "tutorial_step34_roulette.png"},
    {"Stage clear", kGameTests, kPopups, "popup_stage_clear.png"},
    {"Stage failed", kGameTests, kPopups, "popup_stage_fail.png"},
    {"Level up", kGameTests, kPopups, "popup_level_up.png"},
    {"Infinity end", kGameTests, kPopups, "popup_infinity_end.png"},
    {"Weekly reward", kGameTests, kPopups, "popup_weekly_reward.png"},
    {"Kill reward", kGameTests, kPopups, "popup_kill_reward.png"},
    {"Shop item", kGameTests, kPopups, "popup_item.png"},
    {"Mail", kGameTests, kPopups, "popup_mail.png"},
    {"Network wait", kGameTests, kPopups, "popup_network_wait.png"},
    {"Coupon", kGameTests, kPopups, "popup_coupon.png"},
    {"Credits", kGameTests, kPopups, "popup_credit.png"},
    {"Event", kGameTests, kPopups, "popup_event.png"},
};

constexpr int kColumns = 6;
constexpr double kScale = 0.5;
constexpr int kShotW = 320, kShotH = 480, kPad = 16, kTitleH = 34;

// Runs a binary with arguments and one more environment entry; its exit code, or -1.
int run(const std::string& binary, const std::vector<std::string>& arguments, const std::string& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(extra);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args{binary};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char** argv) {
  std::string build, font, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--build") == 0)
      build = argv[i + 1];
    else if (std::strcmp(argv[i], "--font") == 0)
      font = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0)
      out = argv[i + 1];
  }
  if (build.empty() || font.empty() || out.empty()) {
    std::fprintf(stderr, "usage: contact_sheet --build DIR --font TTF --out FILE\n");
    return 2;
  }
  const fs::path shots = fs::path(build) / "screens";
  std::error_code ec;
  fs::remove_all(shots, ec);
  fs::create_directories(shots, ec);

  // One run per binary, with the tests of all its screens.
  std::map<std::string, std::string> filters;
  for (const Screen& s : kScreens) {
    std::string& f = filters[s.binary];
    if ((":" + f + ":").find(":" + std::string(s.test) + ":") == std::string::npos)
      f += (f.empty() ? "" : ":") + std::string(s.test);
  }
  for (const auto& [binary, filter] : filters) {
    std::printf("contact_sheet: %s --gtest_filter=%s\n", binary.c_str(), filter.c_str());
    std::fflush(stdout);
    if (run((fs::path(build) / binary).string(), {"--gtest_filter=" + filter, "--gtest_brief=1"},
            "TW_SCREENSHOT_DIR=" + shots.string()) != 0)
      std::fprintf(stderr, "contact_sheet: %s: some tests failed\n", binary.c_str());
  }

  artgen::TextPainter painter(font);
  if (!painter.ok()) {
    std::fprintf(stderr, "contact_sheet: %s\n", painter.error().c_str());
    return 1;
  }
  const int count = static_cast<int>(std::size(kScreens));
  const int rows = (count + kColumns - 1) / kColumns;
  const int cellW = kShotW + kPad, cellH = kShotH + kTitleH + kPad;
  artgen::Picture sheet(kPad + cellW * std::min(count, kColumns), kPad + cellH * rows);
  cairo_t* cr = sheet.cr();
  cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
  cairo_paint(cr);
  artgen::TextStyle title;
  title.outlineWidth = 0;
  title.weight = 0.3;
  title.shadow = false;
  title.maxSize = 18;
  int missing = 0;
  for (int i = 0; i < count; ++i) {
    const Screen& s = kScreens[i];
    const double x = kPad + cellW * (i % kColumns), y = kPad + cellH * (i / kColumns);
    cairo_surface_t* shot = cairo_image_surface_create_from_png((shots / s.png).c_str());
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
      artgen::SavedState keep(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, kScale, kScale);
      cairo_set_source_surface(cr, shot, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
    } else {
      ++missing;
      std::fprintf(stderr, "contact_sheet: no picture of \"%s\" (%s)\n", s.title, s.png);
      cairo_rectangle(cr, x + 0.5, y + 0.5, kShotW - 1, kShotH - 1);
      cairo_set_source_rgb(cr, 0.8, 0.3, 0.3);
      cairo_stroke(cr);
      painter.drawText(cr, x, y, kShotW, kShotH, std::string("missing\n") + s.png, title);
    }
    cairo_surface_destroy(shot);
    painter.drawText(cr, x, y + kShotH + 4, kShotW, kTitleH - 8, s.title, title);
  }
  cairo_surface_flush(sheet.surface());
  if (cairo_surface_write_to_png(sheet.surface(), out.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "contact_sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("contact_sheet: %d screens in %s\n", count - missing, out.c_str());
  return missing > 0 ? 1 : 0;
}
