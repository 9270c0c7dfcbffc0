// The road a player walks: the real game started as the executable starts it (the application
// object, the stand-in host, the stand-in game server on loopback, the store on disk in the test's
// folder, drawing headless), driven only by touches at design points and the back key through a
// table of stops. Each stop says what the player does and what must then be seen: the scene
// running, a node visible on it; there the frame is saved as a PNG, and it must not be blank and
// must differ from the last stop's. A stop never reached within its time ends the road.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/image/image.h"
#include "eng/testkit/test_kit.h"

namespace eng {
class Node;
}  // namespace eng

namespace eng::testkit {
class HeadlessScreen;
}  // namespace eng::testkit

namespace gameserver {
class StandInServer;
}  // namespace gameserver

class AppDelegate;
class MapScrollLayer;
class HostAppPlatform;
class StandInHost;

namespace tw::road {

class RoadDriver;

// One stop of the road.
struct RoadStop {
  std::string name;
  // What the player does to get there (touches, the back key); may be empty.
  std::function<void(RoadDriver&)> act;
  // True for the root layer of the scene that must be running (no fade under way).
  std::function<bool(eng::Node* root)> scene;
  // The node that must be visible there, or null while it is not there yet.
  std::function<eng::Node*(RoadDriver&)> node;
  // Game seconds allowed from the action to the stop.
  double limitSeconds = 10;
  // Done every frame while the stop is awaited (a player on the board); may be empty.
  std::function<void(RoadDriver&)> meanwhile = {};
};

// The scene check of a stop: the running root layer is a T.
template <class T>
std::function<bool(eng::Node*)> sceneIs() {
  return [](eng::Node* root) { return dynamic_cast<T*>(root) != nullptr; };
}

struct StopResult {
  std::string name;
  bool reached = false;
  double seconds = 0;   // game seconds from the action to the stop
  std::string picture;  // the PNG written there (empty without a headless view)
  std::string problem;  // why the stop failed, empty when it holds
};

struct RoadResult {
  std::vector<StopResult> stops;
  // Every stop of the road was reached and its picture holds.
  bool allReached(std::size_t expected) const;
  // One line per stop.
  std::string report() const;
};

class RoadDriver {
 public:
  // Game seconds every stop is left to settle (animations end) before its picture.
  static constexpr double kSettleSeconds = 0.5;

  // A driver drawing frames of 640 x screenHeight, writing its pictures to pictureFolder with
  // prefix; the server runs under env's writable folder.
  RoadDriver(eng::testkit::TestEnvironment& env, int screenHeight, std::string pictureFolder, std::string prefix);
  ~RoadDriver();
  RoadDriver(const RoadDriver&) = delete;
  RoadDriver& operator=(const RoadDriver&) = delete;

  // Starts the game as the executable does and draws its first frame.
  void launch();
  // Ends the run of the game: the application object and every singleton go, as when the process
  // ends; what the game stored in its folders stays for the next launch.
  void shutdown();
  // Walks the stops in order; stops after one that is not reached are not tried.
  RoadResult drive(const std::vector<RoadStop>& stops);

  // One frame of the game (texture loads that finished between frames are handed over).
  void step();
  // Frames until done() holds, at most `seconds` of game time; true when it held.
  bool stepUntil(const std::function<bool()>& done, double seconds);
  void stepSeconds(double seconds);
  // A tap at the centre of node, in design points.
  void tap(eng::Node* node);
  // The device's back key.
  void back();
  // The root layer of the running scene; null during a fade or when none runs.
  eng::Node* root() const;
  template <class T>
  T* shown() const {
    return dynamic_cast<T*>(root());
  }
  // True when node and all its ancestors are visible and it is on the running scene.
  static bool showing(const eng::Node* node);
  eng::testkit::TestEnvironment& environment() { return env_; }
  bool drawing() const { return screen_ != nullptr; }

 private:
  // Saves the frame on screen as the stop's picture and checks it; empty when it holds.
  std::string picture(std::size_t index, const std::string& name, StopResult& result);

  eng::testkit::TestEnvironment& env_;
  int height_;
  std::string folder_;
  std::string prefix_;
  std::unique_ptr<gameserver::StandInServer> server_;
  // The screen of every run of the road (null where no EGL context can be made).
  std::unique_ptr<eng::testkit::HeadlessScreen> screen_;
  std::unique_ptr<StandInHost> host_;
  std::unique_ptr<HostAppPlatform> platform_;
  std::unique_ptr<AppDelegate> app_;
  eng::Image lastPicture_;
};

// The map's scroll layer while the map runs, else null.
MapScrollLayer* map(RoadDriver& d);
// Stage n's button once it can be played and the avatar stands on stage `avatar` (1-based).
eng::Node* openStage(RoadDriver& d, int n, int avatar);

// Stops shared by the roads: the game launched to its logo; the log-in as a guest to the loading
// screen; stage 1 from its button on the map to the map with stage 2 open; the back key, the
// game ended and launched again on the same folders (before is run first, when given).
void addLaunch(std::vector<RoadStop>& road);
void logInAsGuest(std::vector<RoadStop>& road, const std::string& when);
void addStageOne(std::vector<RoadStop>& road);
void addRestart(std::vector<RoadStop>& road, std::function<void()> before = {});

// The stored values of a player who has played before: the story was seen and the map's and the
// farm's tutorials finished (written to the store before the game starts).
void storeReturningPlayer(eng::testkit::TestEnvironment& env);

// The shop's stops from the map: a fence upgrade, a coin pack from the stand-in host's store, an
// item bought with coins; then a restart, and every coin, item and fence level found kept.
void addShopStops(std::vector<RoadStop>& road);

// The road of a returning player: logo, log-in as a guest, loading, the map, stage 1's ready
// popup, the battle, its end popup, the map with stage 2 open; then the game is stopped, started
// again on the same folders, and the progress is found kept.
std::vector<RoadStop> returningPlayerRoad();

// The road of a new player: logo, log-in as a guest, the story, the map's stage tutorial up to the
// battle tutorial, the battle tutorial played to its end by what its overlay shows, the stage
// tutorial's second half, stage 1, the farm tutorial; then a restart after which no tutorial shows.
std::vector<RoadStop> newPlayerRoad();

}  // namespace tw::road
