// The frame of the game-server client: singleton, stores, the road of a request, the reply road
// and the resend. The builders are in ManagerGameServerRequests.cpp, the handlers in
// ManagerGameServerReplies.cpp.
#include "Network/ManagerGameServer.h"

#include <json/reader.h>

#include <charconv>
#include <exception>
#include <memory>

#include "Data/DataGameSetup.h"
#include "Network/GameServerSettings.h"
#include "Network/RequestText.h"
#include "eng/http/http_client.h"
#include "eng/http/http_request.h"
#include "eng/http/http_response.h"
#include "eng/log.h"
#include "eng/reset_hooks.h"

namespace {

ManagerGameServer* s_sharedManager = nullptr;

// Deepest nesting of a reply that is parsed; deeper replies are dropped like garbled ones.
constexpr int kReplyDepthLimit = 200;

// The request id carried by a reply's tag; 0 when the tag is not a decimal number.
int idOfTag(const std::string& tag) {
  int id = 0;
  auto [end, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), id);
  return ec == std::errc() && end == tag.data() + tag.size() && !tag.empty() ? id : 0;
}

}  // namespace

ManagerGameServer* ManagerGameServer::sharedManager() {
  if (!s_sharedManager) {
    s_sharedManager = new ManagerGameServer();
    eng::releaseAtReset(s_sharedManager);
    s_sharedManager->init();
  }
  return s_sharedManager;
}

ManagerGameServer::ManagerGameServer()
    : callbackTarget_(nullptr), lastReply_(Json::nullValue), retryCount_(0), restoresInFlight_(0) {}

ManagerGameServer::~ManagerGameServer() = default;

bool ManagerGameServer::init() {
  eng::Node::init();
  retryCount_ = 0;
  callbackTarget_ = nullptr;
  callback_ = nullptr;
  lastReply_ = Json::Value(0);
  pending_.clear();
  clientData_ = eng::TextDictionary::create();
  receiveData_ = eng::TextDictionary::create();
  return true;
}

void ManagerGameServer::setClientDataWithID(const std::string& key, const char* value) {
  clientData_->set(key, eng::Text::create(value ? value : ""));
}

eng::Text* ManagerGameServer::getClientDataWithID(const std::string& key) const {
  return clientData_->findAs<eng::Text>(key);
}

std::string ManagerGameServer::clientText(const std::string& key) const {
  eng::Text* text = getClientDataWithID(key);
  return text ? text->str() : std::string();
}

void ManagerGameServer::requestSeverWithID(int id, ManagerGameServerDelegate* listener) {
  requestClientWithID(id, listener);
}

void ManagerGameServer::requestClientWithID(int id, ManagerGameServerDelegate* listener) {
  eng::log("requestClientWithID");
  // An id already waiting keeps its first listener.
  if (listener) pending_.emplace(id, listener);
  const Request* request = requestOf(id);
  if (request && request->build) (this->*request->build)();
  // The backup download's listener waits for the reply (or was told of a refusal already).
  if (request && request->tell == Request::kAtReply) return;
  listenerStep(id, true);
}

void ManagerGameServer::listenerStep(int id, bool ok) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  // Forgotten before the call, so the listener may send again or withdraw from inside it.
  ManagerGameServerDelegate* listener = it->second;
  pending_.erase(it);
  listener->reciveGameServer(this, id, ok);
}

void ManagerGameServer::deleteDelegate(ManagerGameServerDelegate* listener) {
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->second == listener)
      it = pending_.erase(it);
    else
      ++it;
  }
}

eng::HttpRequest* ManagerGameServer::makeHttpRequest(int id) {
  eng::HttpRequest* request = eng::HttpRequest::create();
  request->setHeaders({"Content-Type: application/x-www-form-urlencoded", "charset=utf-8"});
  request->setUrl(getApiUrl(id));
  request->setMethod(eng::HttpMethod::Post);
  const Request* row = requestOf(id);
  if (row && row->reply == Request::kJson) request->setCallback(this, &ManagerGameServer::reciveHttp);
  request->setTag(std::to_string(id));
  return request;
}

const std::string& ManagerGameServer::getApiUrl(int id) {
  addressText_ = GameServerSettings::serverAddress() + kApiPath;
  const Request* request = requestOf(id);
  if (request && request->command) addressText_ += std::string("/") + request->command;
  return addressText_;
}

const std::string& ManagerGameServer::makeRequestData(const char* json) {
  bodyText_ = std::string("data=") + RequestText::formValue(json ? json : "");
  return bodyText_;
}

void ManagerGameServer::send(eng::HttpRequest* request) { eng::HttpClient::instance().send(request); }

void ManagerGameServer::reciveHttp(eng::HttpClient* client, eng::HttpResponse* response) {
  if (!response || !response->request()) return;
  const int id = idOfTag(response->request()->tag());
  const Request* request = requestOf(id);
  const std::string& bytes = response->body();
  if (request && request->reply == Request::kBackup) {
    reciveRestoreData(bytes, response->succeeded());
    return;
  }
  if (!response->succeeded()) {
    requestRetry(id, response->request());
    return;
  }

  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  builder["stackLimit"] = kReplyDepthLimit;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value reply;
  std::string errors;
  bool parsed = false;
  try {
    parsed = reader->parse(bytes.data(), bytes.data() + bytes.size(), &reply, &errors);
  } catch (const std::exception&) {
    // Nesting deeper than the limit.
    parsed = false;
  }
  // A reply that is not a JSON object is dropped whole: no handler, no listener, no resend.
  if (!parsed || !reply.isObject()) return;
  lastReply_ = reply;
  // "status" and "message" do not change what follows.
  const Json::Value data = lastReply_.get("data", Json::Value(0));
  if (request && request->handle) (this->*request->handle)(data);
  // The sign-out reply ends after its handler.
  if (!request || request->tell != Request::kAtOnceOnly) listenerStep(id, true);
}

void ManagerGameServer::requestRetry(int id, eng::HttpRequest* failed) {
  ++retryCount_;
  if (retryCount_ <= kRetryLimit) requestDummyWithID(id, failed);
}

void ManagerGameServer::requestDummyWithID(int id, eng::HttpRequest* failed) {
  // The resend carries the failed request's own address and body: values set since belong to
  // later requests.
  auto resend = [this, failed] {
    if (!failed) return;
    eng::HttpRequest* again = eng::HttpRequest::create();
    again->setMethod(failed->method());
    again->setUrl(failed->url());
    again->setHeaders(failed->headers());
    again->setBody(failed->body());
    again->setTag(failed->tag());
    again->setCallback(failed->callback());
    send(again);
  };
  const Request* request = requestOf(id);
  switch (request ? request->retry : Request::kTellOnly) {
    case Request::kResend:
      resend();
      break;
    case Request::kResendTell:
      resend();
      listenerStep(id, true);
      break;
    case Request::kStandIn: {
      const Json::Value& dummy = DataGameSetup::sharedDataGameSetup()->dummyNetworkData;
      (this->*request->handle)(dummy.isObject() ? dummy.get(request->standIn, Json::Value(0)) : Json::Value(0));
      listenerStep(id, true);
      break;
    }
    case Request::kTellOnly:
      listenerStep(id, true);
      break;
  }
}
