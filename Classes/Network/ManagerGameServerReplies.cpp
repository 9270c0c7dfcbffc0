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

void M::runHandler(int id, const Json::Value& data) {
  switch (id) {
    case 1:
      reciveAuth(data);
      break;
    case 2:
      reciveApp(data);
      break;
    case 3:
      reciveGamedata(data);
      break;
    case 4:
      reciveFriends(data);
      break;
    case 5:
      reciveEventdata(data);
      break;
    case 6:
      reciveStageRank(data);
      break;
    case 7:
      reciveChallengeRank(data);
      break;
    case 8:
      reciveHeart(data);
      break;
    case 9:
      reciveMessageList(data);
      break;
    case 10:
      reciveMessage(data);
      break;
    case 11:
      reciveInviteFriend(data);
      break;
    case 12:
      reciveHeartFriend(data);
      break;
    case 13:
      reciveKeyFriend(data);
      break;
    case 14:
      reciveKeyState(data);
      break;
    case 15:
      recivePush(data);
      break;
    case 16:
      reciveGameResult(data);
      break;
    case 17:
      reciveGameStart(data);
      break;
    case 18:
      reciveUseItem(data);
      break;
    case 19:
      reciveUpgradeFence(data);
      break;
    case 20:
      reciveBuyItem(data);
      break;
    case 21:
      reciveBilling(data);
      break;
    case 22:
      reciveUpgradePlant(data);
      break;
    case 23:
      reciveBuySeed(data);
      break;
    case 24:
      reciveHarvestPlant(data);
      break;
    case 25:
      reciveChallengeStart(data);
      break;
    case 26:
      reciveChallengeResult(data);
      break;
    case 27:
    case 34:
    case 35:
    case 36:
      reciveSendMessage(data);
      break;
    case 28:
      reciveInviteReward(data);
      break;
    case 29:
      recivePlantState(data);
      break;
    case 30:
      recivePlantClean(data);
      break;
    case 31:
      reciveItemCoinState(data);
      break;
    case 32:
      reciveFenceState(data);
      break;
    case 33:
      reciveStageState(data);
      break;
    case 37:
      reciveTutorialItem(data);
      break;
    case 38:
      reciveTutorialPlant(data);
      break;
    case 39:
      reciveTutorial(data);
      break;
    case 40:
      reciveSignOut(data);
      break;
    case 41:
      reciveLevelUp(data);
      break;
    default:
      break;
  }
}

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
