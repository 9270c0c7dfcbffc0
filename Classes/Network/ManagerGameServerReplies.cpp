// Reply handlers: the six that keep data, the backup download and the profile picture.
#include <json/writer.h>

#include <vector>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/ManagerGameServer.h"
#include "eng/file_utils.h"
#include "eng/http/http_request.h"
#include "eng/http/http_response.h"
#include "eng/log.h"

namespace {

// Compact JSON text, one line ending in a line feed.
std::string compactText(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, value) + "\n";
}

// A text member of data: a string as it is, a number or bool as its text; fallback when data is not
// an object or the member is missing or of another kind.
std::string textMember(const Json::Value& data, const char* key, const char* fallback) {
  if (!data.isObject()) return fallback;
  const Json::Value& v = data[key];
  if (v.isString()) return v.asString();
  if (v.isNumeric() || v.isBool()) return v.asString();
  return fallback;
}

bool isNumberZero(const Json::Value& v) { return v.isNumeric() && v.asDouble() == 0.0; }

}  // namespace

using M = ManagerGameServer;

void M::keep(const char* key, const std::string& text) { receiveData_->set(key, eng::Text::create(text)); }

void M::reciveAuth(const Json::Value& data) {
  keep("player_status", textMember(data, "player_status", "0"));
  const Json::Value eventInfo = data.isObject() ? data.get("event_info", Json::Value(0)) : Json::Value(0);
  if (isNumberZero(eventInfo)) {
    DataGameSetup::sharedDataGameSetup()->setIS_POPUP_DAYATTEND(true);
    return;
  }
  keep("event_info", compactText(eventInfo));
  // The attendance of the first event; anything but a list of objects reads as "0".
  const Json::Value first = eventInfo.isArray() && !eventInfo.empty() ? eventInfo[0u] : Json::Value();
  DataGameSetup::sharedDataGameSetup()->setIS_POPUP_DAYATTEND(textMember(first, "attend_info", "0") == "0");
}

void M::reciveApp(const Json::Value& data) { keep("result", textMember(data, "result", "0")); }

void M::reciveGamedata(const Json::Value& data) {
  keep("gamedata", compactText(data));
  // Only a player record is merged: anything else would reset the player's values to defaults.
  if (!data.isObject()) {
    eng::log("ManagerGameServer: game data is not a record; player values kept");
    return;
  }
  UserData::getInstance()->setUserDataWithServer(data);
}

void M::reciveEventdata(const Json::Value& data) { keep("eventdata", compactText(data)); }
void M::reciveStageRank(const Json::Value& data) { keep("stagerankdata", compactText(data)); }
void M::reciveChallengeRank(const Json::Value& data) { keep("challengerankdata", compactText(data)); }
void M::reciveFenceState(const Json::Value& data) { eng::log("reciveFenceState"); }

void M::reciveRestoreData(const std::string& bytes, bool transferred) {
  if (restoresInFlight_ > 0) --restoresInFlight_;
  bool ok = transferred && bytes.size() >= kMinBackupBytes;
  if (ok) {
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    ok = UserData::getInstance()->setDataWithRestore(&data);
    if (!ok) eng::log("ManagerGameServer: the downloaded backup was refused");
  } else {
    eng::log("ManagerGameServer: backup download failed (%zu bytes)", bytes.size());
  }
  listenerStep(kIdRestore, ok);
}

void M::reciveDownMyPic(eng::HttpClient* client, eng::HttpResponse* response) {
  if (!response || !response->succeeded()) {
    eng::log("ManagerGameServer: picture download failed");
    return;
  }
  const std::string& bytes = response->body();
  // An empty reply would leave the player without the photo they had.
  if (bytes.empty()) {
    eng::log("ManagerGameServer: picture download was empty");
    return;
  }
  eng::FileUtils& files = eng::FileUtils::instance();
  if (!files.writeFile(files.writablePath() + "mypic.png", bytes.data(), bytes.size()))
    eng::log("ManagerGameServer: cannot write mypic.png");
}
