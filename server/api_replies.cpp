/*
 * Builds fixed JSON replies to the game's commands. isCommand() checks a name against a table,
 * dataFor() makes the data for it, and envelope() wraps that with a status and a message. Nothing
 * is stored between calls: a reply depends on the arguments alone, so updates sent by the game do
 * not show in later replies.
 */
#include "api_replies.h"

#include <json/writer.h>

#include <array>
#include <string_view>

namespace gameserver {

namespace {

// The size has to match the list: a larger one would leave empty entries at the end, and
// isCommand() would then accept an empty name.
constexpr std::array<std::string_view, 40> kCommands = {
    "checkAuth",
    "checkApp",
    "requestGamedata",
    "updateFriends",
    "requestEventdata",
    "requestStageRank",
    "requestChallengeRank",
    "requestHeart",
    "requestMessageList",
    "acceptMessage",
    "requestInviteFriend",
    "requestHeartFriend",
    "requestKeyFriend",
    "requestKeyState",
    "updatePush",
    "updateGameResult",
    "requestGameStart",
    "requestUseItem",
    "updateUpgradeFence",
    "requestBuyItem",
    "requestBilling",
    "updateUpgradePlant",
    "requestBuySeed",
    "requestHarvestPlant",
    "requestChallengeStart",
    "updateChallengeResult",
    "sendMessage",
    "requestInviteReward",
    "requestPlantState",
    "updatePlantClean",
    "requestItemCoinState",
    "requestFenceState",
    "requestStageState",
    "updateTutorialItem",
    "updateTutorialPlant",
    "updateTutorial",
    "requestSignOut",
    "updateLevelUp",
    "requestRestoreData",
    "requestDownMypic",
};

std::string text(const Json::Value& request, const char* key) {
  // jsoncpp allows a key lookup on an object or null only, so an array or a plain string is turned
  // away first. A missing key and a value that is not a string both give an empty string.
  if (!request.isObject()) return std::string();
  const Json::Value& v = request[key];
  return v.isString() ? v.asString() : std::string();
}

// A new player's record, in the members the game merges into its player values.
Json::Value newPlayer() {
  Json::Value d(Json::objectValue);
  d["player_level"] = "1";
  d["player_exp"] = "0";
  d["keycount"] = Json::Value(Json::arrayValue);
  d["laststage_0"] = "0";
  d["laststage_1"] = "0";
  d["killenemydata"] = Json::Value(Json::arrayValue);
  d["bestscore"] = "0";
  d["current_heart"] = "5";
  d["hearttime"] = "600";
  d["is_tutorial"] = "0";
  d["is_tutorialitem"] = "0";
  d["is_tutorialplant"] = "0";
  d["invitecount"] = "0";
  d["is_starteritem"] = "0";
  d["remain_reward_time"] = "0";
  return d;
}

// Three ranking rows with the asking player first.
Json::Value ranking(const std::string& player) {
  Json::Value rows(Json::arrayValue);
  const std::array<const char*, 3> ids = {player.empty() ? "player" : player.c_str(), "standin-2", "standin-3"};
  const std::array<const char*, 3> scores = {"152300", "98700", "45100"};
  for (int i = 0; i < 3; ++i) {
    Json::Value row(Json::objectValue);
    row["kakao_id"] = ids[i];
    // The rank is a JSON number, 1 to 3, while the score is text.
    row["rank"] = i + 1;
    row["score"] = scores[i];
    rows.append(row);
  }
  return rows;
}

}  // namespace

bool ApiReplies::isCommand(const std::string& command) {
  for (std::string_view c : kCommands)
    if (c == command) return true;
  return false;
}

Json::Value ApiReplies::dataFor(const std::string& command, const Json::Value& request,
                                const std::string& versionText) {
  if (command == "checkAuth") {
    Json::Value d(Json::objectValue);
    d["player_status"] = "1";
    Json::Value attend(Json::objectValue);
    attend["attend_info"] = "0";
    // event_info does not exist yet; append() turns the null member into an array, giving
    // [{"attend_info":"0"}].
    d["event_info"].append(attend);
    return d;
  }
  if (command == "checkApp") {
    Json::Value d(Json::objectValue);
    // The texts must match exactly: with 1.0.0 announced, 1.0 or no version at all gives "0".
    d["result"] = text(request, "version") == versionText ? "1" : "0";
    return d;
  }
  if (command == "requestGamedata") return newPlayer();
  if (command == "requestEventdata") {
    Json::Value d(Json::arrayValue);
    Json::Value event(Json::objectValue);
    event["event_id"] = "1";
    event["event_type"] = "attend";
    event["event_value"] = "1";
    d.append(event);
    return d;
  }
  if (command == "requestStageRank" || command == "requestChallengeRank") return ranking(text(request, "kakao_id"));
  // The remaining commands get an empty object, and so would an unknown name; only isCommand()
  // tells them apart.
  return Json::Value(Json::objectValue);
}

// The object is joined by hand because jsoncpp writes members sorted by name, which would put data
// first. The message goes through writeString() for its quotes and escapes: status 0, message ok
// and an empty object give {"status":0,"message":"ok","data":{}}.
std::string ApiReplies::envelope(int status, const std::string& message, const Json::Value& data) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  // Members in the order of the envelope the game reads: status, message, data.
  return "{\"status\":" + std::to_string(status) + ",\"message\":" + Json::writeString(builder, Json::Value(message)) +
         ",\"data\":" + Json::writeString(builder, data) + "}";
}

}  // namespace gameserver
