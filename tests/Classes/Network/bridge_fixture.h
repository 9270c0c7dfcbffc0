// The host bridge against a recording native host (the activity of the test kit) and a stand-in
// game server on a free loopback port; the game's requests are recorded by the HTTP client.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/support/local_server.h"
#include "Network/JniAndroid.h"
#include "eng/host/host_seam.h"
#include "eng/host/native/native_host_backend.h"
#include "eng/http/http_client.h"
#include "eng/object_array.h"
#include "eng/testkit/recorders.h"
#include "support/engine_test.h"

namespace tw {

// A listener the bridge can hand results to; withdraws itself when destroyed.
class BridgeListener : public eng::Object {
 public:
  bool init() { return true; }
  ~BridgeListener() override { JniAndroid::sharedJniAndroid()->deleteCallback(this); }
  void receive(eng::Object* result) {
    std::vector<std::string> texts;
    if (auto* array = dynamic_cast<eng::ObjectArray*>(result)) {
      for (std::size_t i = 0; i < array->count(); ++i) {
        eng::Text* t = array->atAs<eng::Text>(i);
        texts.push_back(t ? t->str() : "<not a text>");
      }
    }
    received.push_back(texts);
  }
  std::vector<std::vector<std::string>> received;
};

class BridgeTest : public EngineTest {
 protected:
  static constexpr const char* kActivity = JniAndroid::kActivityClass;

  void SetUp() override {
    pointGameAt(server->address());
    eng::testkit::recordHttp();
    eng::testkit::installHostObject(kActivity, "activityPointer",
                                    {{"Buy", "(Ljava/lang/String;)V"},
                                     {"onFacebookLogin", "()V"},
                                     {"showUpdate", "()V"},
                                     {"ShowExit", "()V"},
                                     {"showAd", "()V"},
                                     {"hideAd", "()V"},
                                     {"showFullAd", "()V"},
                                     {"onBackupData", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"}});
    eng::HostSeam::native().clearCalls();
    // As at start-up: the entry points lead to the bridge.
    JniAndroid::sharedJniAndroid();
  }
  void TearDown() override {
    eng::HttpClient::instance().waitUntilIdle(10);
    eng::HttpClient::resetInstance();
    server.stop();
  }
  // The host methods called so far, by name, with their text arguments.
  static std::vector<std::string> hostCalls() { return eng::testkit::hostCallLines("activityPointer"); }
  // The addresses of the game's HTTP requests so far.
  static std::vector<std::string> requestsSent() {
    std::vector<std::string> out;
    for (const eng::HttpRecord& r : eng::testkit::httpRequests()) out.push_back(r.url);
    return out;
  }
  static int requestsContaining(const std::string& part) {
    int n = 0;
    for (const std::string& url : requestsSent()) n += url.find(part) != std::string::npos;
    return n;
  }
  static JniAndroid* bridge() { return JniAndroid::sharedJniAndroid(); }

  LocalServer server{env.writablePath()};
};

}  // namespace tw
