// Every request id through the client to the stand-in server: what the server received.
#include <algorithm>
#include <string>
#include <vector>

#include "Data/UserData.h"
#include "game_server_fixture.h"

namespace tw {
namespace {

// The newline at the end is part of the match, so a header with anything more after "utf-8" is not
// accepted.
constexpr const char* kFormType = "Content-Type: application/x-www-form-urlencoded; charset=utf-8\n";

// One request id with everything the server should see of it. The row is played through the client
// and then compared with the last request the server recorded.
struct CatalogueCase {
  int id;
  // An empty method marks an id that sends nothing, as 22 does; the other expectations of such a
  // row are not read.
  const char* method;
  // Request target on the server; empty when nothing is sent.
  const char* target;
  // Body bytes as received.
  const char* body;
  // Tag of the request as the client sent it.
  const char* tag;
  // Extra client data for this case.
  std::vector<std::pair<const char*, const char*>> data = {};
};

// Runs before each row, so a value one row replaced does not leak into the next: row 29 sets
// "plant_seq" to an array, and row 30 needs it back at "1".
void setCommonData(ManagerGameServer* c) {
  // The ids differ on purpose: 77 is the player, 88 the receiver, 99 the friend. A body built from
  // the wrong key therefore shows, as in request 9, which sends the player's 77 as
  // "receiver_kakao_id". The two friend lists and "killenemydata" are JSON text and go into the
  // body without quotes.
  const std::vector<std::pair<const char*, const char*>> common = {
      {"kakao_id", "77"},
      {"facebook_id", "77"},
      {"version", "1.0.0"},
      {"device", "Desk"},
      {"os_version", "Linux 6"},
      {"device_name", "desktop"},
      {"push_id", "push9"},
      {"appfriends", "[\"1\", \"2\"]"},
      {"unappfriends", "[]"},
      {"stageno", "3"},
      {"gamemode", "0"},
      {"receiver_kakao_id", "88"},
      {"message_id", "m5"},
      {"friend_kakao_id", "99"},
      {"keystage_no", "3"},
      {"is_push", "1"},
      {"is_clear", "1"},
      {"score", "1200"},
      {"clear_grade", "2"},
      {"get_exp", "40"},
      {"coin", "300"},
      {"killenemydata", "[{\"enemy_id\":\"1\", \"kill_number\":\"4\"}]"},
      {"item_id", "id_heart"},
      {"fence_seq", "2"},
      {"fence_grade", "3"},
      {"upgrade_payment", "1500"},
      {"item_value", "1"},
      {"seed_grade", "2"},
      {"seed_payment", "500"},
      {"sender_kakao_id", "77"},
      {"message_type", "1"},
      {"message_value", "2"},
      {"message_text", "hi"},
      {"is_tutorialitem", "1"},
      {"is_tutorialplant", "1"},
      {"tutorial_type", "item"},
      {"prelevel", "4"},
      {"level", "5"},
      {"billing_type", "heart_buy_1"},
      {"order_id", "A1"},
      {"plant_seq", "1"},
  };
  for (const auto& [k, v] : common) c->setClientDataWithID(k, v);
}

const std::vector<CatalogueCase>& cases() {
  static const std::string api = ManagerGameServer::kApiPath;
  // Some rows do not follow the plain pattern. Requests 3 and 15 send the device as "Android"
  // although the client data says "Desk". Requests 34 to 36 go out exactly as 27 does, tag
  // included. Requests 37 and 38 have no path of their own and are posted to the API path itself.
  // Request 21 is a GET with an empty tag, and its price is not among the client data set here.
  static const std::vector<CatalogueCase> all = {
      {1, "POST", "/checkAuth", R"(data={"kakao_id":"77"})", "1"},
      {2, "POST", "/checkApp",
       R"(data={"kakao_id":"77", "version":"1.0.0", "device":"Desk", "os_version":"Linux 6", "device_name":"desktop"})",
       "2"},
      {3, "POST", "/requestGamedata", R"(data={"kakao_id":"77", "push_id":"push9", "device":"Android"})", "3"},
      {4, "POST", "/updateFriends", R"(data={"kakao_id":"77", "appfriends":["1", "2"], "unappfriends":[]})", "4"},
      {5, "POST", "/requestEventdata", R"(data={"kakao_id":"77"})", "5"},
      {6, "POST", "/requestStageRank", R"(data={"kakao_id":"77", "stageno":"3", "gamemode":"0"})", "6"},
      {7, "POST", "/requestChallengeRank", R"(data={"kakao_id":"77"})", "7"},
      {8, "POST", "/requestHeart", R"(data={"kakao_id":"77"})", "8"},
      {9, "POST", "/requestMessageList", R"(data={"receiver_kakao_id":"77"})", "9"},
      {10, "POST", "/acceptMessage", R"(data={"receiver_kakao_id":"88", "message_id":"m5"})", "10"},
      {11, "POST", "/requestInviteFriend", R"(data={"kakao_id":"77", "friend_kakao_id":"99"})", "11"},
      {12, "POST", "/requestHeartFriend", R"(data={"kakao_id":"77", "friend_kakao_id":"99"})", "12"},
      {13, "POST", "/requestKeyFriend", R"(data={"kakao_id":"77", "friend_kakao_id":"99", "stageno":"3"})", "13"},
      {14, "POST", "/requestKeyState", R"(data={"kakao_id":"77", "keystage_no":"3"})", "14"},
      {15, "POST", "/updatePush", R"(data={"kakao_id":"77", "is_push":"1", "push_id":"push9", "device":"Android"})",
       "15"},
      {16, "POST", "/updateGameResult",
       R"(data={"kakao_id":"77", "gamemode":"0", "stageno":"3", "is_clear":"1", "score":"1200", "clear_grade":"2", "get_exp":"40", "coin":"300", "killenemydata":[{"enemy_id":"1", "kill_number":"4"}]})",
       "16"},
      {17, "POST", "/requestGameStart", R"(data={"kakao_id":"77", "gamemode":"0", "stageno":"3"})", "17"},
      {18, "POST", "/requestUseItem", R"(data={"kakao_id":"77", "item_id":"id_heart"})", "18"},
      {19, "POST", "/updateUpgradeFence",
       R"(data={"kakao_id":"77", "fence_seq":"2", "fence_grade":"3", "upgrade_payment":"1500"})", "19"},
      {20, "POST", "/requestBuyItem", R"(data={"kakao_id":"77", "item_id":"id_heart", "item_value":"1", "coin":"300"})",
       "20"},
      {21, "GET", "=/ZVR/inapp_info.php?fb_id=77&item=heart_buy_1&platform=android&order=A1&price=1.99", "", ""},
      {22, "", "", "", ""},
      {23, "POST", "/requestBuySeed",
       R"(data={"kakao_id":"77", "plant_seq":"1", "seed_grade":"2", "seed_payment":"500"})", "23"},
      {24, "POST", "/requestHarvestPlant",
       R"(data={"kakao_id":"77", "plant_seq":"1", "item_id":"id_heart", "item_value":"1"})", "24"},
      {25, "POST", "/requestChallengeStart", R"(data={"kakao_id":"77"})", "25"},
      {26, "POST", "/updateChallengeResult",
       R"(data={"kakao_id":"77", "score":"1200", "killenemydata":[{"enemy_id":"1", "kill_number":"4"}]})", "26"},
      {27, "POST", "/sendMessage",
       R"(data={"sender_kakao_id":"77", "receiver_kakao_id":"88", "message_type":"1", "message_value":"2", "message_text":"hi"})",
       "27"},
      {28, "POST", "/requestInviteReward", R"(data={"kakao_id":"77"})", "28"},
      {29,
       "POST",
       "/requestPlantState",
       R"(data={"kakao_id":"77", "plant_seq":["0", "1", "2"]})",
       "29",
       {{"plant_seq", R"(["0", "1", "2"])"}}},
      {30, "POST", "/updatePlantClean", R"(data={"kakao_id":"77", "plant_seq":"1"})", "30"},
      {31, "POST", "/requestItemCoinState", R"(data={"kakao_id":"77"})", "31"},
      {32, "POST", "/requestFenceState", R"(data={"kakao_id":"77"})", "32"},
      {33, "POST", "/requestStageState", R"(data={"kakao_id":"77"})", "33"},
      {34, "POST", "/sendMessage",
       R"(data={"sender_kakao_id":"77", "receiver_kakao_id":"88", "message_type":"1", "message_value":"2", "message_text":"hi"})",
       "27"},
      {35, "POST", "/sendMessage",
       R"(data={"sender_kakao_id":"77", "receiver_kakao_id":"88", "message_type":"1", "message_value":"2", "message_text":"hi"})",
       "27"},
      {36, "POST", "/sendMessage",
       R"(data={"sender_kakao_id":"77", "receiver_kakao_id":"88", "message_type":"1", "message_value":"2", "message_text":"hi"})",
       "27"},
      {37, "POST", "", R"(data={"kakao_id":"77", "is_tutorialitem":"1"})", "37"},
      {38, "POST", "", R"(data={"kakao_id":"77", "is_tutorialplant":"1"})", "38"},
      {39, "POST", "/updateTutorial", R"(data={"kakao_id":"77", "tutorial_type":"item"})", "39"},
      {40, "POST", "/requestSignOut", R"(data={"kakao_id":"77"})", "40"},
      {41, "POST", "/updateLevelUp", R"(data={"kakao_id":"77", "prelevel":"4", "level":"5"})", "41"},
      {42, "GET", "=/ZVR/UserBackupData/77.dat", "", "42"},
      {43, "GET", "=/77/picture?type=square&width=81&height=81", "", "43"},
  };
  return all;
}

// A target starting with "=" is the whole target; otherwise it follows the API path.
std::string expectedTarget(const CatalogueCase& k) {
  // Adding 1 to the pointer skips the marker, so "=/ZVR/UserBackupData/77.dat" gives
  // "/ZVR/UserBackupData/77.dat". For an empty target the first character is the terminator, so
  // the API path alone is returned, as 37 and 38 need.
  if (k.target[0] == '=') return k.target + 1;
  return std::string(ManagerGameServer::kApiPath) + k.target;
}

using ManagerGameServerCatalogueTest = GameServerTest;

// Plays the rows one at a time and delivers each before the next, so the newest record and the
// newest received request belong to the current row.
TEST_F(ManagerGameServerCatalogueTest, EveryIdReachesTheServerAsListed) {
  // The picture request, 43, takes its id from the player record and not from the client data, so
  // "77" has to be set here as well.
  UserData::getInstance()->setUserID(eng::Text::create("77"));
  ManagerGameServer* c = client();
  eng::HttpClient& http = eng::HttpClient::instance();
  for (const CatalogueCase& k : cases()) {
    SCOPED_TRACE("request " + std::to_string(k.id));
    setCommonData(c);
    // Must come after the common data, or the row's own values would be overwritten.
    for (const auto& [key, value] : k.data) c->setClientDataWithID(key, value);
    // Both logs grow over the whole loop, so each row is judged by the difference from these
    // counts.
    const std::size_t recordsBefore = http.records().size();
    const std::int64_t receivedBefore = server->log().requestCount();
    // A fresh listener for each row keeps the calls apart. It has to live past deliver(), because
    // the backup download reports only then.
    RecordingListener listener;
    c->requestSeverWithID(k.id, &listener);
    // Told at once, before any reply, except the backup download.
    if (k.id == 42)
      EXPECT_TRUE(listener.calls.empty());
    else
      EXPECT_EQ(listener.calls, (std::vector<RecordingListener::Call>{{k.id, true}}));
    deliver();
    if (k.id == 42) {
      // No backup on the server: the download fails.
      EXPECT_EQ(listener.calls, (std::vector<RecordingListener::Call>{{42, false}}));
    } else {
      // The reply brings no second report; the one made while sending stays the only one.
      EXPECT_EQ(listener.calls.size(), 1u);
    }

    // This has to come before the checks below, which expect exactly one new record.
    if (!*k.method) {
      EXPECT_EQ(http.records().size(), recordsBefore);
      EXPECT_EQ(server->log().requestCount(), receivedBefore);
      continue;
    }
    // Stops the test on a wrong count, since back() would otherwise read another row's record or
    // an empty list.
    ASSERT_EQ(http.records().size(), recordsBefore + 1);
    EXPECT_EQ(http.records().back().tag, k.tag);
    std::vector<gameserver::RecordedRequest> received = server->log().requests();
    // Exactly one more request than before means that back() is this row's and that nothing was
    // sent twice.
    ASSERT_EQ(received.size(), static_cast<std::size_t>(receivedBefore + 1));
    const gameserver::RecordedRequest& r = received.back();
    EXPECT_EQ(r.method, k.method);
    EXPECT_EQ(r.target, expectedTarget(k));
    EXPECT_EQ(r.body, k.body);
    // The string object makes this a comparison of text; two plain character pointers would be
    // compared by address. The status is checked for posts only, because the backup GET finds no
    // file.
    if (std::string(k.method) == "POST") {
      EXPECT_NE(r.headers.find(kFormType), std::string::npos) << r.headers;
      EXPECT_EQ(r.status, 200);
    } else {
      EXPECT_EQ(r.headers.find("Content-Type"), std::string::npos) << r.headers;
    }
  }
  // Nothing failed, so nothing was resent.
  EXPECT_EQ(c->retryCount(), 0);
}

// The table runs from 1 to 43, so 0 and 44 are its nearest neighbours outside. The listener is
// still told true at once, though no request is made.
TEST_F(ManagerGameServerCatalogueTest, IdsOutsideTheCatalogueSendNothing) {
  ManagerGameServer* c = client();
  for (int id : {0, 44, -1}) {
    RecordingListener listener;
    c->requestSeverWithID(id, &listener);
    EXPECT_EQ(listener.calls, (std::vector<RecordingListener::Call>{{id, true}}));
  }
  EXPECT_TRUE(eng::HttpClient::instance().records().empty());
}

TEST_F(ManagerGameServerCatalogueTest, UnsetAndBrokenValues) {
  ManagerGameServer* c = client();
  // Sent before any value is set, so this body shows what unset keys turn into.
  c->requestSeverWithID(26, nullptr);
  c->setClientDataWithID("kakao_id", "77");
  // Pasted in as it stands, this text would close the value after [1] and add a second member,
  // "extra", to the object. It is refused as a whole and null is sent.
  c->setClientDataWithID("killenemydata", "[1], \"extra\":[2]");
  c->requestSeverWithID(26, nullptr);
  deliver();
  std::vector<std::string> bodies;
  for (const auto& r : server->log().requests()) bodies.push_back(r.body);
  // Both requests are under way together and may arrive in either order. Sorting fixes it: after
  // the shared start, the empty id continues with a quote, which sorts before the 7 of "77".
  std::sort(bodies.begin(), bodies.end());
  // A key never set: "" quoted, null raw; a raw value that is not one JSON value goes as null.
  EXPECT_EQ(bodies, (std::vector<std::string>{R"(data={"kakao_id":"", "score":"", "killenemydata":null})",
                                              R"(data={"kakao_id":"77", "score":"", "killenemydata":null})"}));
  // Only the broken value is logged; the key that was never set becomes null without a line.
  EXPECT_EQ(env.logCount("\"killenemydata\" is not JSON"), 1);
}

}  // namespace
}  // namespace tw
