// The game-server client against the stand-in server on a free loopback port, or against a
// scripted server whose replies a test chooses.
#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Classes/support/local_server.h"
#include "Network/ManagerGameServer.h"
#include "Network/ManagerGameServerDelegate.h"
#include "eng/http/http_client.h"
#include "eng/testkit/recorders.h"
#include "support/engine_test.h"

namespace tw {

// Records every report it is given.
struct RecordingListener : ManagerGameServerDelegate {
  struct Call {
    int id;
    bool ok;
    bool operator==(const Call&) const = default;
  };
  void reciveGameServer(ManagerGameServer*, int id, bool ok) override { calls.push_back({id, ok}); }
  std::vector<Call> calls;
};

// A loopback server that answers every request with what the test sets.
class ScriptedServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    // Held until release() (a slow server), at most a few seconds.
    bool hold = false;
  };
  ScriptedServer() : port_(0), requests_(0), released_(false) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
      Reply r;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        r = reply_;
        ++requests_;
        targets_.push_back(req.target);
        bodies_.push_back(req.body);
      }
      if (r.hold) {
        std::unique_lock<std::mutex> lock(mutex_);
        releasedCv_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
      }
      res.status = r.status;
      res.set_content(r.body, "application/octet-stream");
    };
    http_.Get(R"(/[^?]*)", handler);
    http_.Post(R"(/[^?]*)", handler);
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    // httplib's stop() does nothing before its loop runs.
    while (!http_.is_running()) std::this_thread::yield();
  }
  ~ScriptedServer() {
    release();
    http_.stop();
    thread_.join();
  }
  void setReply(Reply r) {
    std::lock_guard<std::mutex> lock(mutex_);
    reply_ = std::move(r);
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    releasedCv_.notify_all();
  }
  int requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  std::vector<std::string> targets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
  }
  std::vector<std::string> bodies() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bodies_;
  }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server http_;
  int port_;
  mutable std::mutex mutex_;
  std::condition_variable releasedCv_;
  Reply reply_;
  int requests_;
  bool released_;
  std::vector<std::string> targets_;
  std::vector<std::string> bodies_;
  std::thread thread_;
};

class GameServerTest : public EngineTest {
 protected:
  void SetUp() override {
    env.useProjectResources();
    pointAt(server->address());
    eng::testkit::recordHttp();
  }
  // The client's connections close first, so that neither server waits out their keep-alive.
  void TearDown() override {
    eng::HttpClient::resetInstance();
    scripted_.reset();
    server.stop();
  }
  // A scripted server for this test (made on first use).
  ScriptedServer& scriptedServer() {
    if (!scripted_) scripted_ = std::make_unique<ScriptedServer>();
    return *scripted_;
  }
  static void pointAt(const std::string& address) { pointGameAt(address); }
  static ManagerGameServer* client() { return ManagerGameServer::sharedManager(); }
  // Waits for every transfer and hands the replies over, resends included.
  void deliver() {
    eng::HttpClient& http = eng::HttpClient::instance();
    for (int round = 0; round < 20 && http.pendingReplies() > 0; ++round) {
      ASSERT_TRUE(http.waitUntilIdle(20));
      env.stepFrames(1);
    }
    ASSERT_EQ(http.pendingReplies(), 0u);
  }

  LocalServer server{env.writablePath()};

 private:
  std::unique_ptr<ScriptedServer> scripted_;
};

}  // namespace tw
