// A scripted run of the headless game on a manual clock against the stand-in host and a stand-in
// game server: purchases credited by their listener, coins, hearts and backups, in a loop. After
// each value the game stores it prints "stored <name> <value>", and at start the values it finds
// ("start <name> <value>"). The kill test ends it with SIGKILL at random points and runs it again.
//
// Usage: bridge_kill_driver <writable folder> <server address> <rounds>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Data/UserData.h"
#include "Network/GameServerSettings.h"
#include "Network/JniAndroid.h"
#include "Network/ManagerHeart.h"
#include "Scene/MapScene.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/http/http_client.h"
#include "eng/reset_hooks.h"
#include "eng/scene.h"
#include "stand_in_host.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames one answer may take before the run gives up on it.
constexpr int kAnswerFrames = 6000;

void report(const char* what, const char* name, long value) {
  std::printf("%s %s %ld\n", what, name, value);
  std::fflush(stdout);
}

class Shop : public eng::Object {
 public:
  bool init() { return true; }
  ~Shop() override { JniAndroid::sharedJniAndroid()->deleteCallback(this); }
  void receiveBilling(eng::Object* /*result*/) {
    UserData* user = UserData::getInstance();
    user->setitem5(user->getitem5() + 3);
    report("stored", "item5", user->getitem5());
    ++credited;
  }
  int credited = 0;
};

// Frames until done() or the host and the server have had kAnswerFrames frames.
template <class Done>
bool stepUntil(StandInHost& host, Done done) {
  eng::Director& director = eng::Director::instance();
  for (int i = 0; i < kAnswerFrames && !done(); ++i) {
    host.waitForAnswers();
    eng::HttpClient::instance().waitUntilIdle(1);
    director.step(kFrame);
  }
  return done();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <writable folder> <server address> <rounds>\n", argv[0]);
    return 2;
  }
  std::string writable = argv[1];
  if (writable.back() != '/') writable += '/';
  const int rounds = std::atoi(argv[3]);
  eng::FileUtils::instance().setWritablePath(writable);
  eng::FileUtils::instance().setResourceRoot(writable);
  GameServerSettings::setServerAddress(argv[2]);
  GameServerSettings::setPictureAddress(argv[2]);
  eng::Director& director = eng::Director::instance();
  director.setFrameSize({640, 960});
  director.setDesignResolution({640, 960}, eng::ResolutionPolicy::FixedWidth);
  director.setAnimationInterval(kFrame);

  StandInHost host({"1.0.0", "kill-test-user", true, true});
  JniAndroid* bridge = JniAndroid::sharedJniAndroid();
  UserData* user = UserData::getInstance();
  report("start", "item5", user->getitem5());
  report("start", "coin", user->getcoin());
  report("start", "heart", user->getheart());

  MapScene* map = MapScene::getInstance();
  eng::Scene* mapScene = eng::Scene::create();
  mapScene->addChild(map);
  director.runWithScene(mapScene);
  director.step(kFrame);
  bridge->onFacebookLogin(nullptr, nullptr);
  if (!stepUntil(host, [user] { return user->getisAppLogin(); })) return 3;

  eng::Ptr<Shop> shop(eng::createObject<Shop>());
  for (int round = 0; round < rounds; ++round) {
    const int before = shop->credited;
    bridge->requestBuyItem(shop.get(), &Shop::receiveBilling, "item5");
    if (!stepUntil(host, [&] { return shop->credited > before; })) return 4;

    user->setcoin(user->getcoin() + 10);
    report("stored", "coin", user->getcoin());
    ManagerHeart::sharedManagerHeart()->addHeart(1);
    report("stored", "heart", user->getheart());

    if (round % 4 == 0) {
      map->BackupStart();
      // The upload's answer is queued for the main thread once the host has given it.
      host.waitForAnswers();
      director.step(kFrame);
      report("backup", map->lastBackupResult().value_or(false) ? "ok" : "failed", round);
    }
  }
  host.waitForAnswers();
  eng::HttpClient::resetInstance();
  eng::resetAllSingletons();
  eng::Director::resetInstance();
  return 0;
}
