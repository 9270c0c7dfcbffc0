// The request catalogue: one row per request id, one builder per command and the three plain GET
// requests.
#include <json/reader.h>

#include <exception>
#include <iterator>
#include <memory>
#include <string_view>

#include "Data/UserData.h"
#include "Network/GameServerSettings.h"
#include "Network/ManagerGameServer.h"
#include "Network/RequestText.h"
#include "eng/http/http_request.h"
#include "eng/log.h"

namespace {

// A raw member's text is sent as it is only when it is one JSON value; anything else would break
// the body or add members of its own, so it goes out as null.
bool isOneJsonValue(const std::string& text) {
  // The reader only answers yes or no. The parsed value is thrown away, and postCommand sends the
  // original text, so the settings below decide exactly which spellings reach the body.
  Json::CharReaderBuilder builder;
  // JsonCpp accepts comments by default. The text is copied as it stands, so a comment let through
  // here would end up in the request body.
  builder["allowComments"] = false;
  // Without this the parser stops after the first value and reports success. Text such as 1,
  // "coin":9 would then pass on the strength of the 1 and bring a second member into the body.
  builder["failIfExtra"] = true;
  // Past this depth JsonCpp throws instead of returning false, which is why the parse sits in a
  // try block.
  builder["stackLimit"] = 100;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value value;
  std::string errors;
  try {
    // Empty text is refused before the parser runs, so the caller sends null for it.
    return !text.empty() && reader->parse(text.data(), text.data() + text.size(), &value, &errors);
  } catch (const std::exception&) {
    // Nesting deeper than the limit.
    return false;
  }
}

// One product and the price reported for it. requestBilling compares the product as a whole, so
// case and every character count.
struct Price {
  std::string_view product;
  // Kept as text so that the report carries exactly these digits, with no number formatting in
  // between.
  const char* price;
};

// Price texts of the store products, as the purchase report carries them.
constexpr Price kPrices[] = {
    {"starteritem", "9.99"}, {"shopitem1", "0.99"},   {"shopitem2", "4.99"},   {"shopitem3", "9.99"},
    {"shopitem4", "29.99"},  {"shopitem5", "49.99"},  {"item5", "2.99"},       {"fullheart", "0.99"},
    {"heart_buy_0", "0.99"}, {"heart_buy_1", "1.99"}, {"heart_buy_2", "4.99"}, {"heart_buy_3", "9.99"},
    {"fullkey", "0.99"},     {"plant1", "2.99"},      {"plant2", "4.99"},      {"plant0_up5", "2.99"},
    {"plant0_up6", "4.99"},  {"plant1_up5", "2.99"},  {"plant1_up6", "4.99"},  {"plant2_up5", "2.99"},
    {"plant2_up6", "4.99"},
};

// Price of a product the table does not know.
constexpr const char* kUnknownPrice = "0";

}  // namespace

// Writes the body by hand as one flat JSON object, with the members in the order the builder lists
// them. With kakao_id 5 and friend_kakao_id 7, request 11 becomes {"kakao_id":"5",
// "friend_kakao_id":"7"}. An empty list would give {}.
void ManagerGameServer::postCommand(int id, std::initializer_list<Member> members) {
  eng::HttpRequest* request = makeHttpRequest(id);
  std::string json = "{";
  bool first = true;
  for (const Member& m : members) {
    if (!first) json += ", ";
    first = false;
    json += '"';
    // The name goes in unescaped, so builders must pass plain names without quotes or backslashes.
    json += m.name;
    json += "\":";
    // The source replaces the name only for the lookup, never in the body: request 9 sends
    // receiver_kakao_id but reads the value stored as kakao_id. For a constant the source is the
    // value itself, so a constant without one would send its own name.
    const std::string key = m.source ? m.source : m.name;
    switch (m.kind) {
      case Member::Constant:
        json += '"';
        json += RequestText::jsonEscaped(key);
        json += '"';
        break;
      case Member::Quoted:
        json += '"';
        // Client text is escaped before it goes between the quotes. Scores, levels and flags take
        // this path too, so the body carries them as JSON strings and not as numbers.
        json += RequestText::jsonEscaped(clientText(key));
        json += '"';
        break;
      case Member::Raw: {
        // The pointer is fetched instead of clientText so that absent data can be told from bad
        // data. Both go out as null, but only text that fails the check is logged.
        eng::Text* raw = getClientDataWithID(key);
        if (raw && isOneJsonValue(raw->str())) {
          // Copied without quotes, so a list stays a list: stored text ["1","2"] arrives as an
          // array, not as a string.
          json += raw->str();
        } else {
          if (raw) eng::log("ManagerGameServer: \"%s\" is not JSON; sent as null", key.c_str());
          json += "null";
        }
        break;
      }
    }
  }
  json += '}';
  // The body is complete only after the closing brace, and it has to be attached before send takes
  // the request.
  request->setBody(makeRequestData(json.c_str()));
  send(request);
}

// The catalogue: one row per request id, in id order. The rows of 21, 42 and 43 name the plain GET
// requests; their command names stand in the address table, but no request goes to them.
const ManagerGameServer::Request* ManagerGameServer::requestOf(int id) {
  using M = ManagerGameServer;
  using enum Request::Reply;
  using enum Request::Tell;
  using enum Request::Retry;
  // clang-format off
  static constexpr Request kCatalogue[] = {
      // id  command                  builder                    reply handler              reply     listener     failure
      {1,  "checkAuth",             &M::checkAuth,             &M::reciveAuth,            kJson,    kAtOnce,     kResend},
      {2,  "checkApp",              &M::checkApp,              &M::reciveApp,             kJson,    kAtOnce,     kResend},
      {3,  "requestGamedata",       &M::requestGamedata,       &M::reciveGamedata,        kJson,    kAtOnce,     kResend},
      {4,  "updateFriends",         &M::updateFriends,         &M::reciveFriends,         kJson,    kAtOnce,     kResend},
      {5,  "requestEventdata",      &M::requestEventdata,      &M::reciveEventdata,       kJson,    kAtOnce,     kResend},
      {6,  "requestStageRank",      &M::requestStageRank,      &M::reciveStageRank,       kJson,    kAtOnce,     kResend},
      {7,  "requestChallengeRank",  &M::requestChallengeRank,  &M::reciveChallengeRank,   kJson,    kAtOnce,     kResend},
      {8,  "requestHeart",          &M::requestHeart,          &M::reciveHeart,           kJson,    kAtOnce,     kResend},
      {9,  "requestMessageList",    &M::requestMessageList,    &M::reciveMessageList,     kJson,    kAtOnce,     kResend},
      {10, "acceptMessage",         &M::acceptMessage,         &M::reciveMessage,         kJson,    kAtOnce,     kResend},
      {11, "requestInviteFriend",   &M::requestInviteFriend,   &M::reciveInviteFriend,    kJson,    kAtOnce,     kResend},
      {12, "requestHeartFriend",    &M::requestHeartFriend,    &M::reciveHeartFriend,     kJson,    kAtOnce,     kResend},
      {13, "requestKeyFriend",      &M::requestKeyFriend,      &M::reciveKeyFriend,       kJson,    kAtOnce,     kResend},
      {14, "requestKeyState",       &M::requestKeyState,       &M::reciveKeyState,        kJson,    kAtOnce,     kResend},
      {15, "updatePush",            &M::updatePush,            &M::recivePush,            kNotRead, kAtOnce,     kResend},
      {16, "updateGameResult",      &M::updateGameResult,      &M::reciveGameResult,      kJson,    kAtOnce,     kResend},
      {17, "requestGameStart",      &M::requestGameStart,      &M::reciveGameStart,       kJson,    kAtOnce,     kResend},
      {18, "requestUseItem",        &M::requestUseItem,        &M::reciveUseItem,         kJson,    kAtOnce,     kResend},
      {19, "updateUpgradeFence",    &M::updateUpgradeFence,    &M::reciveUpgradeFence,    kJson,    kAtOnce,     kResend},
      {20, "requestBuyItem",        &M::requestBuyItem,        &M::reciveBuyItem,         kJson,    kAtOnce,     kResend},
      {21, "requestBilling",        &M::requestBilling,        &M::reciveBilling,         kNotRead, kAtOnce,     kResend},
      {22, "updateUpgradePlant",    &M::updateUpgradePlant,    &M::reciveUpgradePlant,    kNotRead, kAtOnce,     kResend},
      {23, "requestBuySeed",        &M::requestBuySeed,        &M::reciveBuySeed,         kJson,    kAtOnce,     kResend},
      {24, "requestHarvestPlant",   &M::requestHarvestPlant,   &M::reciveHarvestPlant,    kJson,    kAtOnce,     kResend},
      {25, "requestChallengeStart", &M::requestChallengeStart, &M::reciveChallengeStart,  kJson,    kAtOnce,     kResend},
      {26, "updateChallengeResult", &M::updateChallengeResult, &M::reciveChallengeResult, kJson,    kAtOnce,     kResend},
      {27, "sendMessage",           &M::sendMessage,           &M::reciveSendMessage,     kNotRead, kAtOnce,     kResend},
      {28, "requestInviteReward",   &M::requestInviteReward,   &M::reciveInviteReward,    kJson,    kAtOnce,     kResend},
      {29, "requestPlantState",     &M::requestPlantState,     &M::recivePlantState,      kJson,    kAtOnce,     kResend},
      {30, "updatePlantClean",      &M::updatePlantClean,      &M::recivePlantClean,      kJson,    kAtOnce,     kResend},
      {31, "requestItemCoinState",  &M::requestItemCoinState,  &M::reciveItemCoinState,   kJson,    kAtOnce,     kResend},
      {32, "requestFenceState",     &M::requestFenceState,     &M::reciveFenceState,      kJson,    kAtOnce,     kResend},
      {33, "requestStageState",     &M::requestStageState,     &M::reciveStageState,      kJson,    kAtOnce,     kResend},
      {34, "sendMessage",           &M::sendMessage,           &M::reciveSendMessage,     kNotRead, kAtOnce,     kResendTell},
      {35, "sendMessage",           &M::sendMessage,           &M::reciveSendMessage,     kNotRead, kAtOnce,     kResendTell},
      {36, "sendMessage",           &M::sendMessage,           &M::reciveSendMessage,     kNotRead, kAtOnce,     kResendTell},
      {37, nullptr,                 &M::updateTutorialItem,    &M::reciveTutorialItem,    kJson,    kAtOnce,     kStandIn,
           "NET_ID_UPDATE_TUTORIAL_ITEM"},
      {38, nullptr,                 &M::updateTutorialPlant,   &M::reciveTutorialPlant,   kJson,    kAtOnce,     kStandIn,
           "NET_ID_UPDATE_TUTORIAL_PLANT"},
      {39, "updateTutorial",        &M::updateTutorial,        &M::reciveTutorial,        kJson,    kAtOnce,     kResend},
      {40, "requestSignOut",        &M::requestSignOut,        &M::reciveSignOut,         kJson,    kAtOnceOnly, kResend},
      {41, "updateLevelUp",         &M::updateLevelUp,         &M::reciveLevelUp,         kNotRead, kAtOnce,     kResend},
      {42, "requestRestoreData",    &M::requestRestoreData,    nullptr,                   kBackup,  kAtReply,    kResend},
      {43, nullptr,                 &M::requestDownMypic,      nullptr,                   kPicture, kAtOnce,     kTellOnly},
  };
  // clang-format on
  static_assert(
      [] {
        // Compares each row's id with its position, so a row that is swapped, doubled or left out
        // in the middle stops the build.
        for (std::size_t i = 0; i < std::size(kCatalogue); ++i)
          if (kCatalogue[i].id != static_cast<int>(i) + 1) return false;
        // The loop alone would not notice rows missing at the end. This ties the table's length to
        // kLastId, which the bounds check below relies on.
        return std::size(kCatalogue) == kLastId;
      }(),
      "one row per request id, in id order");
  // Ids start at 1 and rows at 0, so id 1 reads row 0 and id 43 reads row 42. Ids outside the
  // range, such as 0 or 44, give null, which callers must expect.
  return id >= 1 && id <= kLastId ? &kCatalogue[id - 1] : nullptr;
}

using M = ManagerGameServer;

// This and the short builders after it only name the request id and its members. postCommand reads
// the values from the client data at the moment of the call, so they must be stored under these
// keys beforehand. The number has to match the builder's row in the catalogue.
void M::checkAuth() { postCommand(1, {{"kakao_id"}}); }
void M::checkApp() { postCommand(2, {{"kakao_id"}, {"version"}, {"device"}, {"os_version"}, {"device_name"}}); }
// Here device is the fixed text "Android", while checkApp sends whatever the client data holds
// under the same name.
void M::requestGamedata() { postCommand(3, {{"kakao_id"}, {"push_id"}, {"device", Member::Constant, "Android"}}); }
// Both friend lists are raw and must be stored as JSON text. If one is malformed it goes out as
// null, and the other is still sent.
void M::updateFriends() { postCommand(4, {{"kakao_id"}, {"appfriends", Member::Raw}, {"unappfriends", Member::Raw}}); }
void M::requestEventdata() { postCommand(5, {{"kakao_id"}}); }
void M::requestStageRank() { postCommand(6, {{"kakao_id"}, {"stageno"}, {"gamemode"}}); }
void M::requestChallengeRank() { postCommand(7, {{"kakao_id"}}); }
void M::requestHeart() { postCommand(8, {{"kakao_id"}}); }
// The player is the receiver here, so the id comes from kakao_id. acceptMessage sends the same
// member name but reads the key receiver_kakao_id, which has to be stored separately.
void M::requestMessageList() { postCommand(9, {{"receiver_kakao_id", Member::Quoted, "kakao_id"}}); }
void M::acceptMessage() { postCommand(10, {{"receiver_kakao_id"}, {"message_id"}}); }
void M::requestInviteFriend() { postCommand(11, {{"kakao_id"}, {"friend_kakao_id"}}); }
void M::requestHeartFriend() { postCommand(12, {{"kakao_id"}, {"friend_kakao_id"}}); }
void M::requestKeyFriend() { postCommand(13, {{"kakao_id"}, {"friend_kakao_id"}, {"stageno"}}); }
void M::requestKeyState() { postCommand(14, {{"kakao_id"}, {"keystage_no"}}); }
void M::updatePush() {
  // The push id travels along with the on/off value, together with the same fixed device text that
  // requestGamedata sends.
  postCommand(15, {{"kakao_id"}, {"is_push"}, {"push_id"}, {"device", Member::Constant, "Android"}});
}
void M::updateGameResult() {
  // Of these nine members only killenemydata is raw. If its text is not valid JSON, the result
  // still goes out with null in that place and the other eight values intact.
  postCommand(16, {{"kakao_id"},
                   {"gamemode"},
                   {"stageno"},
                   {"is_clear"},
                   {"score"},
                   {"clear_grade"},
                   {"get_exp"},
                   {"coin"},
                   {"killenemydata", Member::Raw}});
}
void M::requestGameStart() { postCommand(17, {{"kakao_id"}, {"gamemode"}, {"stageno"}}); }
void M::requestUseItem() { postCommand(18, {{"kakao_id"}, {"item_id"}}); }
void M::updateUpgradeFence() { postCommand(19, {{"kakao_id"}, {"fence_seq"}, {"fence_grade"}, {"upgrade_payment"}}); }
void M::requestBuyItem() { postCommand(20, {{"kakao_id"}, {"item_id"}, {"item_value"}, {"coin"}}); }
// The pot upgrade is not reported; the frame still tells its listener at once.
void M::updateUpgradePlant() {}
void M::requestBuySeed() { postCommand(23, {{"kakao_id"}, {"plant_seq"}, {"seed_grade"}, {"seed_payment"}}); }
void M::requestHarvestPlant() { postCommand(24, {{"kakao_id"}, {"plant_seq"}, {"item_id"}, {"item_value"}}); }
void M::requestChallengeStart() { postCommand(25, {{"kakao_id"}}); }
// Unlike updateGameResult this carries no stage or game mode, but killenemydata follows the same
// rule and must be JSON text.
void M::updateChallengeResult() { postCommand(26, {{"kakao_id"}, {"score"}, {"killenemydata", Member::Raw}}); }
// Requests 34 to 36 go out as this one, under id 27.
void M::sendMessage() {
  // The id is fixed at 27 whichever of the four catalogue rows led here. What sets one message
  // apart from another therefore has to be in the client data before the call.
  postCommand(27, {{"sender_kakao_id"}, {"receiver_kakao_id"}, {"message_type"}, {"message_value"}, {"message_text"}});
}
void M::requestInviteReward() { postCommand(28, {{"kakao_id"}}); }
// plant_seq is raw here, so text such as 1 or [1,2] arrives unquoted. The buy, harvest and clean
// requests send the same key as a quoted string.
void M::requestPlantState() { postCommand(29, {{"kakao_id"}, {"plant_seq", Member::Raw}}); }
void M::updatePlantClean() { postCommand(30, {{"kakao_id"}, {"plant_seq"}}); }
void M::requestItemCoinState() { postCommand(31, {{"kakao_id"}}); }
void M::requestFenceState() { postCommand(32, {{"kakao_id"}}); }
void M::requestStageState() { postCommand(33, {{"kakao_id"}}); }
// Rows 37 and 38 have no command name in the catalogue, yet their builders post a body under their
// own id like the others.
void M::updateTutorialItem() { postCommand(37, {{"kakao_id"}, {"is_tutorialitem"}}); }
void M::updateTutorialPlant() { postCommand(38, {{"kakao_id"}, {"is_tutorialplant"}}); }
void M::updateTutorial() { postCommand(39, {{"kakao_id"}, {"tutorial_type"}}); }
void M::requestSignOut() { postCommand(40, {{"kakao_id"}}); }
void M::updateLevelUp() { postCommand(41, {{"kakao_id"}, {"prelevel"}, {"level"}}); }

// Reports a purchase as a plain GET whose values all stand in the query string. For billing_type
// shopitem2 the loop finds "4.99", and the address ends up with item=shopitem2, platform=android
// and price=4.99. The client data must already hold billing_type, facebook_id and order_id.
void M::requestBilling() {
  const std::string product = clientText("billing_type");
  const char* price = kUnknownPrice;
  // The first exact match wins. Without a match the price stays kUnknownPrice, so the purchase is
  // still reported, with price 0.
  for (const Price& p : kPrices) {
    if (p.product == product) {
      price = p.price;
      break;
    }
  }
  // Both values must be stored before the address is put together, because it reads them back
  // through clientText. Built earlier, it would carry the price of the previous purchase.
  setClientDataWithID("price", price);
  setClientDataWithID("os", "android");
  using T = RequestText;
  // addressPart is applied to each value on its own and not to the finished address, so the
  // literal ?, & and = between the parts stay as written.
  const std::string address =
      GameServerSettings::serverAddress() + "/ZVR/inapp_info.php?fb_id=" + T::addressPart(clientText("facebook_id")) +
      "&item=" + T::addressPart(product) + "&platform=" + T::addressPart(clientText("os")) +
      "&order=" + T::addressPart(clientText("order_id")) + "&price=" + T::addressPart(clientText("price"));
  // The report's reply is never read and a failed one is not sent again.
  eng::HttpRequest* request = eng::HttpRequest::create();
  request->setMethod(eng::HttpMethod::Get);
  request->setUrl(address);
  send(request);
}

void M::requestRestoreData() {
  // The literal text "null" counts as no log-in just like an empty id; otherwise the request would
  // ask for a file named null.dat. With user id 123 the path ends in UserBackupData/123.dat.
  const std::string userId = clientText("facebook_id");
  // Without a log-in there is no backup of the player's own to ask for.
  if (userId.empty() || userId == "null") {
    eng::log("ManagerGameServer: no user id; backup download refused");
    // A download already on its way tells its own listener when it comes back.
    if (restoresInFlight_ == 0) listenerStep(kIdRestore, false);
    // Leaves before the counter is raised, so a refused request never counts as one in flight.
    return;
  }
  eng::HttpRequest* request = eng::HttpRequest::create();
  request->setMethod(eng::HttpMethod::Get);
  request->setUrl(GameServerSettings::serverAddress() + "/ZVR/UserBackupData/" + RequestText::addressPart(userId) +
                  ".dat");
  // This request bypasses postCommand, so its callback and its tag, the request id as text, are
  // set here.
  request->setCallback(this, &ManagerGameServer::reciveHttp);
  request->setTag(std::to_string(kIdRestore));
  // Raised before send, so the count already includes this download if its callback should run
  // early. The refusal above reads the same counter to decide whether to tell the listener.
  ++restoresInFlight_;
  send(request);
}

// Asks the picture server for the player's own square picture. The id comes from UserData and not
// from the client data, so nothing has to be stored before the call.
void M::requestDownMypic() {
  eng::Ptr<eng::Text> userId(UserData::getInstance()->getUserID());
  eng::HttpRequest* request = eng::HttpRequest::create();
  request->setMethod(eng::HttpMethod::Get);
  // A null user id becomes an empty path part, and the request goes out all the same.
  request->setUrl(GameServerSettings::pictureAddress() + "/" +
                  RequestText::addressPart(userId ? userId->str() : std::string()) +
                  "/picture?type=square&width=81&height=81");
  // The reply has its own handler, apart from reciveHttp, which the backup download uses.
  request->setCallback(this, &ManagerGameServer::reciveDownMyPic);
  request->setTag(std::to_string(kIdPicture));
  send(request);
}
