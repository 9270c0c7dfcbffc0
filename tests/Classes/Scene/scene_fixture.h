// The scenes' tests: the project's tables and sheets, the scenes' frames at their listed sizes,
// the stand-in activity, the game server's requests recorded (sent to a closed loopback port),
// and helpers to find the screen on show, tap a node and step until something holds.
#pragma once

#include <functional>
#include <string>

#include "Classes/UI/UiTables.h"
#include "Classes/support/host_activity.h"
#include "Data/UserData.h"
#include "Network/GameServerSettings.h"
#include "eng/director.h"
#include "eng/http/http_client.h"
#include "eng/node.h"
#include "eng/scene.h"
#include "eng/testkit/recorders.h"
#include "eng/texture_cache.h"
#include "support/engine_test.h"

namespace tw {

class ScenesTest : public EngineTest {
 protected:
  void SetUp() override {
    env.useProjectResources();
    ui::installActivity({{"showAd", "()V"},
                         {"hideAd", "()V"},
                         {"showUpdate", "()V"},
                         {"onFacebookLogin", "()V"},
                         {"onBackupData", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"}});
    for (const char* list : {"frames-ui.txt", "frames-logo.txt", "frames-scenes.txt"}) eng::testkit::addArtFrames(list);
    GameServerSettings::setServerAddress("http://127.0.0.1:1");
    eng::testkit::recordHttp();
  }
  void TearDown() override { eng::HttpClient::resetInstance(); }

  // The root layer of the running scene (during a fade: of the scene faded to) as T, or null.
  template <class T>
  static T* shown() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (scene && scene->isTransition()) scene = static_cast<eng::FadeTransition*>(scene)->incoming();
    if (!scene || scene->children().empty()) return nullptr;
    return dynamic_cast<T*>(scene->children().front());
  }
  // Steps frames (texture loads finishing as they would between frames) until done() holds, at
  // most limit frames; returns the frames stepped, or limit + 1 when done() never held.
  int framesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int frame = 0; frame <= limit; ++frame) {
      if (done()) return frame;
      eng::TextureCache::instance().waitForAsyncLoads();
      env.stepFrames(1);
    }
    return limit + 1;
  }
  // Taps the middle of a node's content.
  void tapNode(eng::Node* node) {
    const eng::Size s = node->contentSize();
    env.tap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  // The stored values of a player who has seen the story and finished the tutorial.
  static void returningPlayer() {
    UserData* user = UserData::getInstance();
    user->setisStory(true);
    user->setisTutorial(true);
  }
};

}  // namespace tw
