#include "stand_in_server.h"

#include <json/reader.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "server_fixture.h"

namespace tw {
namespace {

const char* kForm = "application/x-www-form-urlencoded; charset=utf-8";

// Text that does not parse is reported as a non-fatal failure and v is returned all the same, so
// the caller's own checks still run on whatever it holds.
Json::Value parse(const std::string& text) {
  Json::Value v;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errors;
  EXPECT_TRUE(r->parse(text.data(), text.data() + text.size(), &v, &errors)) << text;
  return v;
}

using ServerApiTest = ServerTest;

TEST_F(ServerApiTest, EveryCommandAnswersTheEnvelope) {
  const std::vector<std::string> commands = {"checkAuth",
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
                                             "updateTutorial",
                                             "requestSignOut",
                                             "updateLevelUp"};
  auto c = client();
  for (const std::string& command : commands) {
    auto res = c.Post((std::string(gameserver::StandInServer::kApiPath) + "/" + command).c_str(),
                      "data={\"kakao_id\":\"77\"}", kForm);
    // This has to be an ASSERT, since the lines below dereference res. The checks after it are
    // EXPECTs, so one wrong command does not hide the results of the ones that follow.
    ASSERT_TRUE(res) << command;
    EXPECT_EQ(res->status, 200) << command;
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the body begins with exactly these bytes. Member order and spacing therefore count, not just
    // the JSON values.
    EXPECT_EQ(res->body.rfind("{\"status\":0,\"message\":\"\",\"data\":", 0), 0u) << command << ": " << res->body;
    // A null, a string or a number as data fails here, even though the prefix above would let it
    // through.
    EXPECT_TRUE(parse(res->body)["data"].isObject() || parse(res->body)["data"].isArray()) << command;
  }
}

TEST_F(ServerApiTest, KeptRepliesCarryWhatTheGameReads) {
  auto c = client();
  // Returns only the data part of the envelope. Without a reply it gives a null value, so the
  // lookups below fail their expectations instead of dereferencing an empty result.
  auto post = [&](const char* command, const std::string& json) {
    auto res =
        c.Post((std::string(gameserver::StandInServer::kApiPath) + "/" + command).c_str(), "data=" + json, kForm);
    EXPECT_TRUE(res && res->status == 200);
    return res ? parse(res->body)["data"] : Json::Value();
  };
  Json::Value auth = post("checkAuth", R"({"kakao_id":"77"})");
  // asString also converts numbers, so these checks fix the value but not whether it is sent as a
  // JSON string.
  EXPECT_EQ(auth["player_status"].asString(), "1");
  EXPECT_EQ(auth["event_info"][0]["attend_info"].asString(), "0");
  // The two calls differ only in the version they report: 2.4.1 is answered with 1 and 2.4.0 with
  // 0.
  EXPECT_EQ(post("checkApp", R"({"kakao_id":"77", "version":"2.4.1"})")["result"].asString(), "1");
  EXPECT_EQ(post("checkApp", R"({"kakao_id":"77", "version":"2.4.0"})")["result"].asString(), "0");
  Json::Value game = post("requestGamedata", R"({"kakao_id":"77", "push_id":"p", "device":"Android"})");
  // Only the presence of each member is checked, not its value or type.
  for (const char* member : {"player_level", "player_exp", "keycount", "laststage_0", "laststage_1", "killenemydata",
                             "bestscore", "current_heart", "hearttime", "is_tutorial", "is_tutorialitem",
                             "is_tutorialplant", "invitecount", "is_starteritem", "remain_reward_time"})
    EXPECT_TRUE(game.isMember(member)) << member;
  EXPECT_TRUE(post("requestEventdata", R"({"kakao_id":"77"})").isArray());
  Json::Value rank = post("requestStageRank", R"({"kakao_id":"77", "stageno":"3", "gamemode":"0"})");
  // The size is asserted first because the next lines index into the array.
  ASSERT_EQ(rank.size(), 3u);
  EXPECT_EQ(rank[0]["kakao_id"].asString(), "77");
  EXPECT_EQ(rank[0]["rank"].asInt(), 1);
  EXPECT_EQ(post("requestChallengeRank", R"({"kakao_id":"77"})").size(), 3u);
}

// The base address carries no command name, so the flag inside the JSON is what makes the request
// acceptable. The same address without a flag is answered with 404 in
// BadPostsAreRefusedAndRecorded.
TEST_F(ServerApiTest, BaseAddressTakesTheTwoTutorialFlags) {
  auto c = client();
  for (const char* body :
       {R"(data={"kakao_id":"77", "is_tutorialitem":"1"})", R"(data={"kakao_id":"77", "is_tutorialplant":"1"})"}) {
    auto res = c.Post(gameserver::StandInServer::kApiPath, body, kForm);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << body;
  }
}

TEST_F(ServerApiTest, BadPostsAreRefusedAndRecorded) {
  // The path is appended to the API path, so an empty one means the base address itself.
  struct Case {
    const char* path;
    const char* body;
    int status;
  };
  const std::string api = gameserver::StandInServer::kApiPath;
  const std::vector<Case> cases = {
      {"/checkAuth", "", 400},                     // no data field
      {"/checkAuth", "data={\"kakao_id\":", 400},  // truncated JSON
      {"/checkAuth", "data=[1,2]", 400},           // not an object
      {"/noSuchCommand", "data={}", 404},          // unknown command
      {"", "data={\"kakao_id\":\"77\"}", 404},     // base address without a tutorial flag
  };
  auto c = client();
  for (const Case& k : cases) {
    auto res = c.Post((api + k.path).c_str(), k.body, kForm);
    ASSERT_TRUE(res) << k.path;
    EXPECT_EQ(res->status, k.status) << k.path << " " << k.body;
    // A refusal also has a JSON body, with status 1 where a good reply has 0.
    EXPECT_EQ(parse(res->body)["status"].asInt(), 1);
  }
  // Refused requests count in the log as well, so five posts must leave five records.
  EXPECT_EQ(server->log().requestCount(), static_cast<std::int64_t>(cases.size()));
}

// The escapes stand for &, + and %, so the id reads a&b+c% once decoded. The form has to be split
// at & before decoding: the other way round the JSON would be cut off after the a, and truncated
// JSON is answered with 400. The id itself is not read back here, only the version that follows
// it.
TEST_F(ServerApiTest, FormValueIsPercentDecoded) {
  auto c = client();
  auto res = c.Post((std::string(gameserver::StandInServer::kApiPath) + "/checkApp").c_str(),
                    "data={\"kakao_id\":\"a%26b%2Bc%25\", \"version\":\"2.4.1\"}", kForm);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(parse(res->body)["data"]["result"].asString(), "1");
}

using ServerRecordTest = ServerTest;

TEST_F(ServerRecordTest, EachRequestIsRecordedWithItsLinesAndBytes) {
  auto c = client();
  httplib::Headers headers = {{"X-Probe", "one"}};
  // The NUL is added as a separate character because a plain literal converted to a string would
  // stop there. Together with the byte 0xff, which is not valid UTF-8, it shows that the body is
  // kept byte for byte.
  std::string body = std::string("data={\"kakao_id\":\"77\"}") + '\0' + "\xff";
  ASSERT_TRUE(c.Post("/Obel/index.php/request/api/requestHeart?x=%2F", headers, body, kForm));
  // This asserts only that some reply came. A 404 is still a reply, and its status is checked
  // through the log below.
  ASSERT_TRUE(c.Get("/nowhere"));
  std::vector<gameserver::RecordedRequest> log = server->log().requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].seq, 1);
  EXPECT_EQ(log[0].method, "POST");
  // The target is kept as sent, with its query and with %2F still encoded.
  EXPECT_EQ(log[0].target, "/Obel/index.php/request/api/requestHeart?x=%2F");
  EXPECT_EQ(log[0].body, body);
  // Headers are recorded as one text of "Name: value" lines, so the newline in the search string
  // also proves that the value ends there.
  EXPECT_NE(log[0].headers.find("Content-Type: application/x-www-form-urlencoded; charset=utf-8\n"), std::string::npos);
  EXPECT_NE(log[0].headers.find("X-Probe: one\n"), std::string::npos);
  // The client never sent this header. httplib adds it to the request on the server side, and it
  // must not pass for something the client wrote.
  EXPECT_EQ(log[0].headers.find("REMOTE_ADDR"), std::string::npos);
  EXPECT_EQ(log[1].method, "GET");
  EXPECT_EQ(log[1].target, "/nowhere");
  EXPECT_EQ(log[1].status, 404);
}

TEST_F(ServerRecordTest, RecordOutlivesTheServer) {
  auto c = client();
  ASSERT_TRUE(c.Get(gameserver::StandInServer::kVersionPath));
  // The settings are copied before the reset, because the server they come from is gone
  // afterwards.
  gameserver::ServerSettings s = server->settings();
  server.reset();
  // The new server is never started. Building it on the same settings is enough to read the count,
  // so the 1 can only come from what was stored.
  gameserver::StandInServer again(s);
  EXPECT_EQ(again.log().requestCount(), 1);
}

TEST_F(ServerRecordTest, ASecondServerOnATakenPortIsRefusedAndTheFirstKeepsAnswering) {
  gameserver::ServerSettings s = server->settings();
  s.port = server->port();
  // A database of its own leaves the port as the one thing the two servers compete for.
  s.databasePath = (folder / "second.sqlite").string();
  gameserver::StandInServer second(s);
  EXPECT_FALSE(second.start());
  EXPECT_EQ(second.bindError(), EADDRINUSE);
  // A failed start leaves port() at 0 and does not report the port that was asked for.
  EXPECT_EQ(second.port(), 0);
  auto c = client();
  auto reply = c.Get(gameserver::StandInServer::kVersionPath);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, "2.4.1");
  // Once the first has gone, the port is free again at once.
  server.reset();
  // The settings still name the port the first server used, so this start succeeds only if that
  // exact port can be bound again.
  gameserver::StandInServer third(s);
  EXPECT_TRUE(third.start());
  EXPECT_EQ(third.bindError(), 0);
}

using ServerServicesTest = ServerTest;

TEST_F(ServerServicesTest, VersionFileIsTheVersionText) {
  auto res = client().Get(gameserver::StandInServer::kVersionPath);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "2.4.1");
}

TEST_F(ServerServicesTest, PictureIsAn81By81Png) {
  auto c = client();
  auto a = c.Get("/77/picture?type=square&width=81&height=81");
  auto b = c.Get("/78/picture?type=square&width=81&height=81");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->status, 200);
  EXPECT_EQ(a->get_header_value("Content-Type"), "image/png");
  // The checks below read bytes up to index 23, so a shorter body has to stop the test here.
  ASSERT_GT(a->body.size(), 24u);
  EXPECT_EQ(a->body.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // IHDR: width and height, big-endian, at bytes 16 and 20.
  EXPECT_EQ(a->body.substr(16, 8), std::string("\0\0\0\x51\0\0\0\x51", 8));
  // Both requests ask for the same size, so only the user id in the path can make the bytes
  // differ.
  EXPECT_NE(a->body, b->body);
}

// Order A1 is reported three times, A&B once, and one report has no order at all. That leaves two
// purchases: repeats raise the count of the kept one, and the report without an order is refused
// with 400 and not kept.
TEST_F(ServerServicesTest, PurchaseIsKeptOncePerOrder) {
  auto c = client();
  const char* report = "/ZVR/inapp_info.php?fb_id=77&item=heart_buy_1&platform=android&order=A1&price=1.99";
  for (int i = 0; i < 3; ++i) {
    auto res = c.Get(report);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
  }
  ASSERT_TRUE(c.Get("/ZVR/inapp_info.php?fb_id=77&item=fullkey&platform=android&order=A%26B&price=0.99"));
  auto refused = c.Get("/ZVR/inapp_info.php?fb_id=77&item=fullkey&platform=android&price=0.99");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  std::vector<gameserver::PurchaseReport> kept = server->log().purchases();
  ASSERT_EQ(kept.size(), 2u);
  // The list does not follow the order of arrival, since A&B was reported after A1 and comes
  // first. Its name also shows that %26 was decoded.
  EXPECT_EQ(kept[0].orderId, "A&B");
  EXPECT_EQ(kept[1].orderId, "A1");
  EXPECT_EQ(kept[1].userId, "77");
  EXPECT_EQ(kept[1].item, "heart_buy_1");
  EXPECT_EQ(kept[1].platform, "android");
  EXPECT_EQ(kept[1].price, "1.99");
  EXPECT_EQ(kept[1].reports, 3);
}

// Each pair holds the id as the upload form carries it and the same id percent-encoded for the
// download path. Both forms must lead to the same stored file.
TEST_F(ServerServicesTest, BackupRoundTripForAwkwardIds) {
  auto c = client();
  const std::vector<std::pair<std::string, std::string>> ids = {
      {"77", "77"}, {"../escape", "..%2Fescape"}, {"a/b", "a%2Fb"}, {"q\"uote", "q%22uote"}, {"sp ace", "sp%20ace"}};
  for (const auto& [id, encoded] : ids) {
    // The id is part of the content, so a download that returned another user's backup would fail
    // the comparison.
    std::string bytes = "backup of " + id + std::string(200, 'x');
    httplib::MultipartFormDataItems form = {{"user_id", id, "", ""},
                                            {"uploaded_file", bytes, "userbackup.dat", "application/octet-stream"}};
    auto up = c.Post(gameserver::StandInServer::kBackupUploadPath, form);
    ASSERT_TRUE(up) << id;
    EXPECT_EQ(up->status, 200) << id;
    EXPECT_EQ(up->body, "0");
    auto down = c.Get((std::string(gameserver::StandInServer::kBackupDownloadPrefix) + encoded + ".dat").c_str());
    ASSERT_TRUE(down) << id;
    EXPECT_EQ(down->status, 200) << id;
    EXPECT_EQ(down->body, bytes) << id;
  }
  // Every file stays inside the backup folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    EXPECT_TRUE(entry.path().parent_path() == folder || entry.path().parent_path() == folder / "backups")
        << entry.path();
  // Joined unchanged to the backups folder, the id ../escape would give this path. The loop above
  // accepts files directly in folder, so it would not notice, and this check is needed as well.
  EXPECT_FALSE(std::filesystem::exists(folder / "escape.dat"));
}

TEST_F(ServerServicesTest, BackupUploadByRawBodyAndRefusals) {
  auto c = client();
  // Here the id comes from the query and the whole request body is the backup, with no multipart
  // form around it.
  auto raw = c.Post("/ZVR/player_backup.php?user_id=55", std::string(150, 'r'), "application/octet-stream");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->status, 200);
  EXPECT_EQ(c.Get("/ZVR/UserBackupData/55.dat")->body, std::string(150, 'r'));
  // The literal text null is refused just like a missing id. The body is 1 where an accepted
  // upload answers 0.
  for (const char* refused : {"/ZVR/player_backup.php?user_id=null", "/ZVR/player_backup.php"}) {
    auto res = c.Post(refused, "bytes", "application/octet-stream");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << refused;
    EXPECT_EQ(res->body, "1");
  }
  EXPECT_EQ(c.Get("/ZVR/UserBackupData/66.dat")->status, 404);
  EXPECT_EQ(c.Get("/ZVR/UserBackupData/.dat")->status, 404);
  // User 55 does have a backup by now, so this 404 comes from the missing .dat ending alone.
  EXPECT_EQ(c.Get("/ZVR/UserBackupData/55")->status, 404);
}

TEST(ServerSettingsTest, FlagsOverDefaults) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int port;
  };
  // The refused cases are a port above 65535, a number with a trailing letter, a flag without its
  // value and an unknown flag. Their port column is not compared, as there are no settings to read
  // it from.
  const std::vector<Case> cases = {
      {{}, true, 8765},
      {{"--port", "0"}, true, 0},
      {{"--port", "9000", "--bind", "0.0.0.0"}, true, 9000},
      {{"--port", "70000"}, false, 0},
      {{"--port", "12x"}, false, 0},
      {{"--port"}, false, 0},
      {{"--colour", "red"}, false, 0},
  };
  for (const Case& k : cases) {
    std::string error;
    auto s = gameserver::ServerSettings::parse(k.args, error);
    ASSERT_EQ(s.has_value(), k.ok) << (k.args.empty() ? "" : k.args[0]) << " " << error;
    if (s) {
      EXPECT_EQ(s->port, k.port);
    } else {
      // A refusal must also say why.
      EXPECT_FALSE(error.empty());
    }
  }
  std::string error;
  auto s = gameserver::ServerSettings::parse({"--version-text", "3.0", "--bind", "0.0.0.0"}, error);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->versionText, "3.0");
  EXPECT_EQ(s->bindAddress, "0.0.0.0");
  // By default the server listens on loopback only, so other machines reach it only when a bind
  // address is given.
  EXPECT_EQ(gameserver::ServerSettings().bindAddress, "127.0.0.1");
}

}  // namespace
}  // namespace tw
