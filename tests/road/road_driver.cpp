/*
 * Plays the game inside the test process and walks it from stop to stop. drive() runs a stop's
 * action, then alternates between checking the running scene and stepping one frame until the
 * stop's node shows, lets the scene settle, and compares its picture with the one before. It does
 * not start the game itself, so an action has to call launch(). The server and the screen last as
 * long as the driver, while launch() makes the host, the platform and the application object and
 * shutdown() drops them, so one driver can run the game several times on the same stored data.
 */
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <typeinfo>
#include <utility>

#include "AppDelegate.h"
#include "HostAppPlatform.h"
#include "Network/GameServerSettings.h"
#include "eng/director.h"
#include "eng/http/http_client.h"
#include "eng/node.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/render/gl_renderer.h"
#include "eng/scene.h"
#include "eng/testkit/headless_screen.h"
#include "eng/texture_cache.h"
#include "road.h"
#include "stand_in_host.h"
#include "stand_in_server.h"

namespace tw::road {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The longest a frame waits for the server's replies (a reply that never comes leaves the stop to
// its own time limit).
constexpr double kRealWaitSeconds = 30;

// The class name of a node, for the report.
std::string typeName(const eng::Node* node) {
  if (!node) return "nothing";
  int status = 0;
  // The demangler allocates its result with malloc, so it is copied into a string and then freed;
  // on failure the raw type name is used and free() gets null, which does nothing.
  char* name = abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : typeid(*node).name();
  std::free(name);
  return out;
}

// A picture with fewer colours than this is blank (a cleared screen, one flat fill).
constexpr std::size_t kFewestColours = 4;

// Looks at one pixel in 7 across and down (92 x 138 samples in a 640 x 960 frame) and stops at the
// fourth colour found. The result is therefore capped at kFewestColours and only answers whether a
// frame is blank; the fourth byte of a pixel is not looked at.
std::size_t coloursOf(const eng::Image& image) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < image.height; y += 7)
    for (int x = 0; x < image.width; x += 7) {
      const std::uint8_t* p = image.at(x, y);
      colours.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
      if (colours.size() >= kFewestColours) return colours.size();
    }
  return colours.size();
}

// Lower-cases letters, keeps digits and turns each other byte into a dash: "Stage 2 open" gives
// "stage-2-open".
std::string fileNamePart(const std::string& name) {
  std::string out;
  for (char c : name) out += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : c >= 'A' && c <= 'Z' ? c + 32 : '-';
  return out;
}

}  // namespace

bool RoadResult::allReached(std::size_t expected) const {
  // drive() ends at the first failed stop, so a short list means that later stops were never
  // tried, even when those listed were reached.
  if (stops.size() != expected) return false;
  for (const StopResult& s : stops)
    if (!s.reached) return false;
  return true;
}

std::string RoadResult::report() const {
  std::string out;
  char line[512];
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const StopResult& s = stops[i];
    std::snprintf(line, sizeof line, "%2zu %-32s %s after %.2f s%s%s\n", i + 1, s.name.c_str(),
                  s.reached ? "reached" : "NOT REACHED", s.seconds, s.problem.empty() ? "" : ": ", s.problem.c_str());
    out += line;
  }
  return out;
}

RoadDriver::RoadDriver(eng::testkit::TestEnvironment& env, int screenHeight, std::string pictureFolder,
                       std::string prefix)
    : env_(env), height_(screenHeight), folder_(std::move(pictureFolder)), prefix_(std::move(prefix)) {
  gameserver::ServerSettings settings;
  // Port 0 lets the system choose a free port; launch() asks the server for the address it got.
  settings.port = 0;
  const std::string serverFolder = env.writablePath() + "road-server/";
  std::filesystem::create_directories(serverFolder);
  settings.databasePath = serverFolder + "record.sqlite";
  settings.backupFolder = serverFolder + "backups";
  server_ = std::make_unique<gameserver::StandInServer>(settings);
  // A server that does not start and a screen without a context are both left as null, which the
  // other methods test before they use them; the road then runs without that part.
  if (!server_->start()) server_.reset();
  screen_ = std::make_unique<eng::testkit::HeadlessScreen>(640, screenHeight);
  if (!screen_->ok()) screen_.reset();
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
}

RoadDriver::~RoadDriver() {
  // The game is ended while the server still runs, because shutdown() waits for replies that may
  // be on their way.
  if (app_) shutdown();
  // Textures and programs go while the screen's context is current.
  screen_.reset();
  if (server_) server_->stop();
}

void RoadDriver::launch() {
  env_.useProjectResources();
  if (server_) {
    GameServerSettings::setServerAddress(server_->address());
    GameServerSettings::setPictureAddress(server_->address());
  }
  // The same board and monsters on every run.
  ::srand48(2026);
  StandInHost::Settings host;
  host.gameVersion = "1.0.0";
  host.userId = "road-player";
  host_ = std::make_unique<StandInHost>(host);
  platform_ = std::make_unique<HostAppPlatform>();
  // The application object is given a bare pointer to platform_, so the platform must outlive it;
  // shutdown() resets the two in that order.
  app_ = std::make_unique<AppDelegate>(platform_.get());
  eng::Director& director = eng::Director::instance();
  director.setFrameSize({640, static_cast<float>(height_)});
  if (screen_) {
    director.setView(screen_->view());
    director.setRenderer(screen_->renderer());
  }
  app_->applicationDidFinishLaunching();
  // Set once more so that the frame has this size whatever the start-up did to it.
  director.setFrameSize({640, static_cast<float>(height_)});
  step();
}

void RoadDriver::shutdown() {
  // Work under way is waited for while the objects of the game still exist, at most 10 s for HTTP.
  if (host_) host_->waitForAnswers();
  eng::HttpClient::instance().waitUntilIdle(10);
  if (eng::Director* director = eng::Director::current()) {
    // The view and the renderer belong to screen_, which stays for the next launch, so the
    // director lets go of them here.
    director->setRenderer(nullptr);
    director->setView(nullptr);
  }
  app_.reset();
  platform_.reset();
  eng::HttpClient::resetInstance();
  host_.reset();
  env_.restart();
}

void RoadDriver::step() {
  // What other threads do for the game (the host's answers, the server's replies, decoding
  // textures) is done before each frame, as on a fast phone and network: a stop's time limit
  // counts the game's own time, never how busy the machine is.
  if (host_) host_->waitForAnswers();
  eng::HttpClient::instance().waitUntilIdle(kRealWaitSeconds);
  eng::TextureCache::instance().waitForAsyncLoads();
  env_.stepFrames(1);
  if (screen_) screen_->view()->present();
}

// done() is asked before each frame and once after the last, so a condition that already holds
// costs no frame, and with 0 seconds one frame is still played between two checks.
bool RoadDriver::stepUntil(const std::function<bool()>& done, double seconds) {
  for (double t = 0; t <= seconds; t += kFrame) {
    if (done()) return true;
    step();
  }
  return done();
}

void RoadDriver::stepSeconds(double seconds) {
  for (double t = 0; t < seconds; t += kFrame) step();
}

void RoadDriver::tap(eng::Node* node) {
  // A node that was not found is no error here: nothing is tapped and the stop that waits for the
  // effect runs out of time.
  if (!node) return;
  const eng::Size s = node->contentSize();
  env_.tap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
}

void RoadDriver::back() {
  env_.keyPressed(eng::KeyCode::Back);
  env_.keyReleased(eng::KeyCode::Back);
}

eng::Node* RoadDriver::root() const {
  eng::Director* director = eng::Director::current();
  eng::Scene* scene = director ? director->runningScene() : nullptr;
  // A fade is itself the running scene while it lasts, so it counts as no root; otherwise the
  // scene's first child is taken as its root layer.
  if (!scene || scene->isTransition() || scene->children().empty()) return nullptr;
  return scene->children().front();
}

bool RoadDriver::showing(const eng::Node* node) {
  if (!node) return false;
  const eng::Node* top = node;
  for (const eng::Node* n = node; n; n = n->parent()) {
    if (!n->isVisible()) return false;
    top = n;
  }
  eng::Director* director = eng::Director::current();
  // The walk up the parents must end at the running scene, so a visible node that is detached or
  // belongs to another scene does not count.
  return director && top == director->runningScene();
}

std::string RoadDriver::picture(std::size_t index, const std::string& name, StopResult& result) {
  // Without a screen no problem is reported, so the stop counts as reached on its node alone.
  if (!screen_) return {};
  eng::Image shot = screen_->view()->readPixels();
  char file[64];
  // The number starts at 1 and has two digits, so the files sort in the order of the walk: index 0
  // with prefix "new" begins "new-01-".
  std::snprintf(file, sizeof file, "%s-%02zu-", prefix_.c_str(), index + 1);
  result.picture = folder_ + "/" + file + fileNamePart(name) + ".png";
  screen_->view()->savePng(result.picture);
  std::string problem;
  if (coloursOf(shot) < kFewestColours)
    problem = "the frame is blank";
  else if (!lastPicture_.empty() && lastPicture_.pixels == shot.pixels)
    problem = "the frame is the last stop's";
  lastPicture_ = std::move(shot);
  return problem;
}

RoadResult RoadDriver::drive(const std::vector<RoadStop>& stops) {
  RoadResult result;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const RoadStop& stop = stops[i];
    StopResult r;
    // Before the first launch there may be no director yet, and then the screen is left as it is.
    r.name = stop.name;
    // Only the frames of the settling are drawn: the way to a stop (a whole battle) plays undrawn.
    if (screen_ && eng::Director::current()) screen_->drawing(false);
    if (stop.act) stop.act(*this);
    bool seen = false;
    // Time starts after the action, so frames that the action steps itself are not counted against
    // the limit.
    double t = 0;
    for (; t <= stop.limitSeconds; t += kFrame) {
      eng::Node* running = root();
      // The scene is checked before the node is looked up, so a node function is called only on
      // the scene it was written for. Both functions must be set; act and meanwhile may be empty.
      if (running && stop.scene(running) && showing(stop.node(*this))) {
        seen = true;
        break;
      }
      if (stop.meanwhile) stop.meanwhile(*this);
      step();
    }
    r.seconds = t;
    if (!seen) {
      // Telling a wrong scene from the right scene without its node shows whether the player got
      // lost or the expected thing did not appear.
      eng::Node* running = root();
      r.problem = "within " + std::to_string(static_cast<int>(stop.limitSeconds)) +
                  " s; on screen: " + typeName(running) + (running && stop.scene(running) ? ", without the node" : "");
      result.stops.push_back(r);
      break;
    }
    if (screen_ && eng::Director::current()) screen_->drawing(true);
    stepSeconds(kSettleSeconds);
    r.problem = picture(i, stop.name, r);
    // A stop holds only if its picture does too, so a blank or unchanged frame ends the road just
    // as a missing node would.
    r.reached = r.problem.empty();
    result.stops.push_back(r);
    if (!r.reached) break;
  }
  return result;
}

}  // namespace tw::road
