// Fuzz entry of the game-server client's reply road: one input is one reply.
// Byte 0 picks the request id (1 to 43), bit 0 of byte 1 whether the transfer succeeded; the rest
// is the reply body. Built with libFuzzer under clang; tests/fuzz/corpus_main.cpp runs the
// committed corpus through it in the normal test run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Network/GameServerSettings.h"
#include "Network/ManagerGameServer.h"
#include "eng/http/http_request.h"
#include "eng/http/http_response.h"
#include "eng/testkit/test_kit.h"

namespace {

// One environment for the whole run: the client, the player's values and the writable folder
// carry over from input to input, as they would over a run of the game.
eng::testkit::TestEnvironment& environment() {
  // Torn down at exit, which also removes its temporary folder.
  static std::unique_ptr<eng::testkit::TestEnvironment> env = [] {
    auto e = std::make_unique<eng::testkit::TestEnvironment>();
    e->useProjectResources();
    // Resends go to a port where nothing listens.
    GameServerSettings::setServerAddress("http://127.0.0.1:9");
    GameServerSettings::setPictureAddress("http://127.0.0.1:9");
    return e;
  }();
  return *env;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::testkit::TestEnvironment& env = environment();
  if (size < 2) return 0;
  const int id = 1 + data[0] % ManagerGameServer::kLastId;
  const bool succeeded = (data[1] & 1) != 0;
  std::string body(reinterpret_cast<const char*>(data + 2), size - 2);

  ManagerGameServer* client = ManagerGameServer::sharedManager();
  client->setClientDataWithID("facebook_id", "77");
  eng::HttpRequest* request = eng::HttpRequest::create();
  request->setTag(std::to_string(id));
  eng::HttpResponse* response = eng::HttpResponse::create(request, succeeded, succeeded ? 200 : 500, std::move(body),
                                                          succeeded ? "" : "HTTP status 500");
  if (id == ManagerGameServer::kIdPicture)
    client->reciveDownMyPic(nullptr, response);
  else
    client->reciveHttp(nullptr, response);
  // Drains the autoreleased request and reply.
  env.stepFrames(1);
  return 0;
}
