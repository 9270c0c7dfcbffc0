// Replies kept and merged, bad replies and bad servers, resends, the backup download and the
// profile picture.
#include <json/reader.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "eng/file_utils.h"
#include "game_server_fixture.h"
#include "profile_picture.h"

namespace tw {
namespace {

using Calls = std::vector<RecordingListener::Call>;

// Gives a missing key a text of its own, so that it cannot be mistaken for a value that was kept
// as an empty string.
std::string text(eng::TextDictionary* d, const char* key) {
  eng::Text* t = d->findAs<eng::Text>(key);
  return t ? t->str() : std::string("<unset>");
}

// The success flag and the error text are dropped, so a caller learns of bad input only through
// its own checks on the value.
Json::Value parse(const std::string& s) {
  Json::Value v;
  Json::CharReaderBuilder b;
  // The builder hands out a reader that the caller has to delete, hence the owning pointer.
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errors;
  r->parse(s.data(), s.data() + s.size(), &v, &errors);
  return v;
}

// Binary mode keeps the bytes unchanged for comparison. A file that cannot be opened reads as an
// empty string, not as an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using ManagerGameServerRepliesTest = GameServerTest;

TEST_F(ManagerGameServerRepliesTest, KeptRepliesAreStoredAndThePlayerRecordMerged) {
  ManagerGameServer* c = client();
  UserData* user = UserData::getInstance();
  // Lifts the player above level 1, so that the merged reply has something to reset. The check
  // that follows guards this: at level 1 the later expectations would prove nothing.
  user->setCurrentExp(100000);
  ASSERT_GT(user->getlevel(), 1);
  // Starts at false so that the true seen later must come from the reply, whose "attend_info" is
  // "0".
  DataGameSetup::sharedDataGameSetup()->setIS_POPUP_DAYATTEND(false);
  for (const auto& [k, v] : std::vector<std::pair<const char*, const char*>>{{"kakao_id", "77"},
                                                                             {"version", "1.0.0"},
                                                                             {"device", "Desk"},
                                                                             {"os_version", "6"},
                                                                             {"device_name", "d"},
                                                                             {"push_id", "p"},
                                                                             {"stageno", "3"},
                                                                             {"gamemode", "0"}})
    c->setClientDataWithID(k, v);
  // All six are sent before one delivery, so each reply has to find its own key whatever order
  // they finish in.
  for (int id : {1, 2, 3, 5, 6, 7}) c->requestSeverWithID(id, nullptr);
  deliver();

  eng::TextDictionary* kept = c->getReceiveServerData();
  EXPECT_EQ(text(kept, "player_status"), "1");
  EXPECT_EQ(text(kept, "event_info"), "[{\"attend_info\":\"0\"}]\n");
  EXPECT_TRUE(DataGameSetup::sharedDataGameSetup()->getIS_POPUP_DAYATTEND());
  EXPECT_EQ(text(kept, "result"), "1");
  const std::string gamedata = text(kept, "gamedata");
  // Needed before back() and size() - 1, neither of which works on an empty string.
  ASSERT_FALSE(gamedata.empty());
  EXPECT_EQ(gamedata.back(), '\n');
  // The first newline is also the last character, so the record is kept as a single line of JSON.
  EXPECT_EQ(gamedata.find('\n'), gamedata.size() - 1);
  EXPECT_EQ(parse(gamedata)["current_heart"].asString(), "5");
  // The reply to request 3 replaced the level and experience set above.
  EXPECT_EQ(user->getlevel(), 1);
  EXPECT_EQ(user->getCurrentExp(), 0);
  EXPECT_TRUE(parse(text(kept, "eventdata")).isArray());
  EXPECT_EQ(parse(text(kept, "stagerankdata"))[0]["kakao_id"].asString(), "77");
  EXPECT_EQ(parse(text(kept, "challengerankdata")).size(), 3u);
  EXPECT_EQ(c->lastReply()["status"].asInt(), 0);
}

// Replies of a scripted server to request 1 (kept data) and 3 (merged into the player values).
TEST_F(ManagerGameServerRepliesTest, BadRepliesChangeOnlyWhatTheyMay) {
  ScriptedServer& scripted = scriptedServer();
  pointAt(scripted.address());
  ManagerGameServer* c = client();
  c->setClientDataWithID("kakao_id", "77");
  UserData* user = UserData::getInstance();
  user->setCurrentExp(100000);
  // The level that must still be there when a reply is not merged; the rows that merge bring it
  // down to 1.
  const int level = user->getlevel();
  struct Case {
    const char* what;
    std::string reply;
    // Expected "player_status" after request 1 ("<unset>": the reply was dropped).
    const char* status;
    // Whether request 3's reply resets the level.
    bool merges;
  };
  // Valid JSON with a padding of 4 << 20 = 4194304 characters, so size alone must not get a reply
  // dropped.
  std::string huge = R"({"status":0,"data":{"player_status":"9","pad":")" + std::string(4 << 20, 'x') + "\"}}";
  // Text that does not parse, or whose top level is not an object, is dropped whole. An object
  // without usable "data" still sets "player_status" to "0" but merges nothing. A status of 1 does
  // not stop either step, and comments around the object are accepted. The binary row passes its
  // length, 4, because its first byte is zero and would otherwise end the string.
  const std::vector<Case> cases = {
      {"garbled", "{{{ ]]", "<unset>", false},
      {"truncated", R"({"status":0,"data":{"player_status":"2")", "<unset>", false},
      {"array", "[1, 2]", "<unset>", false},
      {"text", "\"hello\"", "<unset>", false},
      {"number", "17", "<unset>", false},
      {"empty", "", "<unset>", false},
      {"binary", std::string("\0\xff\xfe{", 4), "<unset>", false},
      {"deep", std::string(100000, '['), "<unset>", false},
      {"huge", huge, "9", true},
      {"error status", R"({"status":1,"message":"no","data":{"player_status":"3"}})", "3", true},
      {"data not an object", R"({"status":0,"data":5})", "0", false},
      {"no data", R"({"status":0})", "0", false},
      {"comments", "/* c */ {\"data\":{\"player_status\":\"4\"}} // end", "4", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Without this, a dropped reply would leave the previous row's "player_status" in place and
    // look as if it had been kept.
    c->getReceiveServerData()->removeAll();
    // A row that merged has left the player at level 1, so the starting level has to be restored.
    user->setCurrentExp(100000);
    scripted.setReply({200, k.reply});
    RecordingListener listener;
    c->requestSeverWithID(1, &listener);
    c->requestSeverWithID(3, &listener);
    deliver();
    // Both reports are made while sending, so they are true even when the reply turns out to be
    // useless.
    EXPECT_EQ(listener.calls, (Calls{{1, true}, {3, true}}));
    EXPECT_EQ(text(c->getReceiveServerData(), "player_status"), k.status);
    EXPECT_EQ(user->getlevel(), k.merges ? 1 : level);
  }
  // A reply with status 200 counts as received however bad its body is, so nothing is resent.
  EXPECT_EQ(c->retryCount(), 0);
}

TEST_F(ManagerGameServerRepliesTest, AttendanceFollowsTheFirstEvent) {
  ScriptedServer& scripted = scriptedServer();
  pointAt(scripted.address());
  ManagerGameServer* c = client();
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  struct Case {
    const char* data;
    bool attend;
    const char* kept;
  };
  // The flag goes off only for an array whose first entry has "attend_info" "1"; the same object
  // outside an array leaves it on. What is kept is decided separately: arrays and objects are
  // stored as text with a newline, while the number 0 and a missing member store nothing.
  const std::vector<Case> cases = {
      {R"({"event_info":[{"attend_info":"1"}]})", false, "[{\"attend_info\":\"1\"}]\n"},
      {R"({"event_info":[{"attend_info":"0"}]})", true, "[{\"attend_info\":\"0\"}]\n"},
      {R"({"event_info":0})", true, "<unset>"},
      {R"({})", true, "<unset>"},
      {R"({"event_info":{"attend_info":"1"}})", true, "{\"attend_info\":\"1\"}\n"},
      {R"({"event_info":[]})", true, "[]\n"},
      {R"({"event_info":["1"]})", true, "[\"1\"]\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.data);
    c->getReceiveServerData()->removeAll();
    // Starts from the opposite of the expected value, so a reply that did not touch the flag would
    // fail the row.
    setup->setIS_POPUP_DAYATTEND(!k.attend);
    scripted.setReply({200, std::string(R"({"status":0,"message":"","data":)") + k.data + "}"});
    c->requestSeverWithID(1, nullptr);
    deliver();
    EXPECT_EQ(setup->getIS_POPUP_DAYATTEND(), k.attend);
    EXPECT_EQ(text(c->getReceiveServerData(), "event_info"), k.kept);
  }
}

TEST_F(ManagerGameServerRepliesTest, ServerDownReportsAtOnceAndResendsTheFirstThreeFailures) {
  std::string address;
  {
    // The server lives only inside this block, so the address it leaves behind has nobody
    // listening on it.
    ScriptedServer gone;
    address = gone.address();
  }
  pointAt(address);
  ManagerGameServer* c = client();
  c->setClientDataWithID("kakao_id", "77");
  c->setClientDataWithID("plant_seq", "1");
  for (int id : {18, 19, 24, 29, 30, 31}) {
    RecordingListener listener;
    c->requestSeverWithID(id, &listener);
    EXPECT_EQ(listener.calls, (Calls{{id, true}})) << id;
  }
  deliver();
  // Six sent, the first three failures resent once each; every later failure dropped.
  EXPECT_EQ(eng::HttpClient::instance().records().size(), 9u);
  // Resends that fail are counted too: 6 first failures and 3 failed resends make 9.
  EXPECT_EQ(c->retryCount(), 9);
}

TEST_F(ManagerGameServerRepliesTest, ResendCarriesTheFailedBodyAndStopsAfterThree) {
  ScriptedServer& scripted = scriptedServer();
  scripted.setReply({500, "<html>error</html>"});
  pointAt(scripted.address());
  ManagerGameServer* c = client();
  c->setClientDataWithID("kakao_id", "77");
  RecordingListener listener;
  c->requestSeverWithID(8, &listener);
  // Changes the id after the request was made. A resend that built its body again would carry
  // "78", so the bodies below show that the first one is reused.
  c->setClientDataWithID("kakao_id", "78");
  deliver();
  EXPECT_EQ(listener.calls, (Calls{{8, true}}));
  // One request and three resends.
  ASSERT_EQ(scripted.requests(), 4);
  for (const std::string& body : scripted.bodies()) EXPECT_EQ(body, R"(data={"kakao_id":"77"})");
  // The count is spent for the run: the next failure is not resent.
  c->requestSeverWithID(8, nullptr);
  deliver();
  EXPECT_EQ(scripted.requests(), 5);
  // The count goes on rising after resends have stopped: four failures before, one now.
  EXPECT_EQ(c->retryCount(), 5);
}

TEST_F(ManagerGameServerRepliesTest, UnreadAndTutorialFailuresAreNotResent) {
  ScriptedServer& scripted = scriptedServer();
  scripted.setReply({500, ""});
  pointAt(scripted.address());
  ManagerGameServer* c = client();
  // Failures of these ids are not even counted, so they use up none of the three resends.
  for (int id : {15, 27, 34, 41, 21, 43}) c->requestSeverWithID(id, nullptr);
  deliver();
  EXPECT_EQ(scripted.requests(), 6);
  EXPECT_EQ(c->retryCount(), 0);
  RecordingListener listener;
  c->requestSeverWithID(37, &listener);
  c->requestSeverWithID(38, &listener);
  deliver();
  EXPECT_EQ(scripted.requests(), 8);
  // Requests 37 and 38 do raise the count but are still not resent, which gives 6 + 2 = 8 requests
  // in all.
  EXPECT_EQ(c->retryCount(), 2);
  EXPECT_EQ(listener.calls, (Calls{{37, true}, {38, true}}));
}

TEST_F(ManagerGameServerRepliesTest, SlowServerTimesOutIntoResends) {
  ScriptedServer& scripted = scriptedServer();
  // The last argument holds the reply back until release() is called, so the client runs into its
  // timeout.
  scripted.setReply({200, R"({"status":0,"data":{"player_status":"5"}})", true});
  pointAt(scripted.address());
  // The timeout is shared by all requests in the process, so it is saved here and put back below;
  // otherwise later tests would run with 0.3 seconds.
  const double timeout = eng::HttpClient::timeout();
  eng::HttpClient::setTimeout(0.3);
  ManagerGameServer* c = client();
  RecordingListener listener;
  c->requestSeverWithID(1, &listener);
  deliver();
  scripted.release();
  eng::HttpClient::setTimeout(timeout);
  EXPECT_EQ(listener.calls, (Calls{{1, true}}));
  // Each timeout counts as a failure: one request and three resends, at about 0.3 seconds each.
  // The held reply is never stored.
  EXPECT_EQ(scripted.requests(), 4);
  EXPECT_EQ(text(c->getReceiveServerData(), "player_status"), "<unset>");
}

TEST_F(ManagerGameServerRepliesTest, AwkwardIdsStayInsideTheirValues) {
  ManagerGameServer* c = client();
  // Holds characters that mean something in JSON (quote, backslash, newline), in a form body (&,
  // =, +, %) and in a path.
  const std::string id = "a\"b\\c/../d&e=f+g%h\n";
  c->setClientDataWithID("kakao_id", id.c_str());
  c->requestSeverWithID(8, nullptr);
  c->setClientDataWithID("facebook_id", "../x/..");
  c->setClientDataWithID("billing_type", "fullkey");
  c->setClientDataWithID("order_id", "A&B=C/../?#");
  c->requestSeverWithID(21, nullptr);
  RecordingListener listener;
  c->requestSeverWithID(42, &listener);
  // The picture request puts this id into its path, where plain dots would name the parent
  // directory.
  UserData::getInstance()->setUserID(eng::Text::create(".."));
  c->requestSeverWithID(43, nullptr);
  deliver();
  // The four went out side by side; each is found by its start.
  std::vector<gameserver::RecordedRequest> got = server->log().requests();
  ASSERT_EQ(got.size(), 4u);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test. It returns a copy, and an empty record after a failure, so the checks below can
  // still run.
  auto find = [&](const std::string& start) {
    for (const auto& r : got)
      if (r.target.rfind(start, 0) == 0) return r;
    ADD_FAILURE() << "no request to " << start;
    return gameserver::RecordedRequest{};
  };
  const gameserver::RecordedRequest post = find(ManagerGameServer::kApiPath);
  // Two layers of escaping, JSON first: the quote, backslash and newline get a backslash. Then &,
  // + and % become %26, %2B and %25 for the form; the slash and = stay as they are.
  EXPECT_EQ(post.body, "data={\"kakao_id\":\"a\\\"b\\\\c/../d%26e=f%2Bg%25h\\n\"}");
  EXPECT_EQ(post.status, 200);
  EXPECT_EQ(
      find("/ZVR/inapp").target,
      "/ZVR/inapp_info.php?fb_id=..%2Fx%2F..&item=fullkey&platform=android&order=A%26B%3DC%2F..%2F%3F%23&price=0.99");
  ASSERT_EQ(server->log().purchases().size(), 1u);
  // The server decodes the order id back to the exact original, so it did not split into further
  // parameters.
  EXPECT_EQ(server->log().purchases()[0].orderId, "A&B=C/../?#");
  // The slashes are escaped, so the id stays one path segment; its two dots and the ".dat" that
  // follows give the three dots.
  EXPECT_EQ(find("/ZVR/User").target, "/ZVR/UserBackupData/..%2Fx%2F...dat");
  EXPECT_EQ(find("/%2E").target, "/%2E%2E/picture?type=square&width=81&height=81");
  EXPECT_EQ(listener.calls, (Calls{{42, false}}));
}

using ManagerGameServerBackupTest = GameServerTest;

TEST_F(ManagerGameServerBackupTest, DownloadRestoresTheUploadedBackup) {
  UserData* user = UserData::getInstance();
  user->setcoin(777);
  ASSERT_TRUE(user->makeBackupData());
  const std::string backup = readFile(env.writablePath() + UserData::kBackupFileName);
  httplib::Client host("127.0.0.1", server->port());
  httplib::MultipartFormDataItems form = {{"user_id", "77", "", ""},
                                          {"uploaded_file", backup, "userbackup.dat", "application/octet-stream"}};
  auto up = host.Post(gameserver::StandInServer::kBackupUploadPath, form);
  ASSERT_TRUE(up && up->status == 200);
  // Changed after the backup was made and uploaded, so 777 at the end can come only from the
  // download.
  user->setcoin(5);

  ManagerGameServer* c = client();
  c->setClientDataWithID("facebook_id", "77");
  RecordingListener first, second;
  c->requestSeverWithID(42, &first);
  // Asked for while the first download is still under way: this listener hears nothing, and the
  // first one keeps its place.
  c->requestSeverWithID(42, &second);
  // Another request and its reply meanwhile leave the download's listener in place.
  c->setClientDataWithID("kakao_id", "77");
  c->requestSeverWithID(8, nullptr);
  EXPECT_TRUE(first.calls.empty());
  deliver();
  EXPECT_EQ(first.calls, (Calls{{42, true}}));
  EXPECT_TRUE(second.calls.empty());
  EXPECT_EQ(user->getcoin(), 777);
}

TEST_F(ManagerGameServerBackupTest, ShortFailedOrRefusedDownloadsRestoreNothing) {
  UserData* user = UserData::getInstance();
  user->setcoin(777);
  ASSERT_TRUE(user->makeBackupData());
  const std::string backup = readFile(env.writablePath() + UserData::kBackupFileName);
  // The rows cut the backup at 99 and 100 bytes, which are real cuts only if it is longer than
  // that.
  ASSERT_GT(backup.size(), 100u);
  ScriptedServer& scripted = scriptedServer();
  pointAt(scripted.address());
  ManagerGameServer* c = client();
  c->setClientDataWithID("facebook_id", "77");
  struct Case {
    const char* what;
    int status;
    std::string body;
    bool ok;
  };
  // A download needs status 200 and at least 100 bytes, so 99 bytes fail, as does the whole backup
  // sent with 404 or 500. Length is not enough by itself: 300 bytes that are no backup are refused
  // too.
  const std::vector<Case> cases = {
      {"99 bytes", 200, backup.substr(0, 99), false}, {"100 bytes", 200, backup.substr(0, 100), true},
      {"not found page", 404, backup, false},         {"server error", 500, backup, false},
      {"garbage", 200, std::string(300, '#'), false}, {"empty", 200, "", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    user->setcoin(5);
    scripted.setReply({k.status, k.body});
    RecordingListener listener;
    c->requestSeverWithID(42, &listener);
    deliver();
    EXPECT_EQ(listener.calls, (Calls{{42, k.ok}}));
    // The row of 100 bytes is checked for its report only, not for the coins.
    if (!k.ok) {
      EXPECT_EQ(user->getcoin(), 5);
    }
  }
  const int sent = scripted.requests();
  // With no usable id the listener is told false at once, before delivery, and the server's
  // request count stays where it was.
  for (const char* id : {"null", ""}) {
    c->setClientDataWithID("facebook_id", id);
    RecordingListener listener;
    c->requestSeverWithID(42, &listener);
    EXPECT_EQ(listener.calls, (Calls{{42, false}})) << id;
  }
  deliver();
  EXPECT_EQ(scripted.requests(), sent);
  EXPECT_EQ(c->retryCount(), 0);
}

TEST_F(ManagerGameServerBackupTest, WithdrawnListenerHearsNothing) {
  ManagerGameServer* c = client();
  RecordingListener listener;
  // Withdrawing a listener that was never registered must not disturb the request that follows.
  c->deleteDelegate(&listener);
  c->setClientDataWithID("facebook_id", "77");
  c->requestSeverWithID(42, &listener);
  // Withdrawn while the download is under way, so its later failure has no one to report to.
  c->deleteDelegate(&listener);
  deliver();
  EXPECT_TRUE(listener.calls.empty());
}

// A listener that sends again from inside its report, as the popups do.
struct ChainingListener : RecordingListener {
  void reciveGameServer(ManagerGameServer* server, int id, bool ok) override {
    // Recorded before the next request goes out. That request reports from inside this call, so
    // recording later would put 31 ahead of 14.
    RecordingListener::reciveGameServer(server, id, ok);
    if (id == 14) server->requestSeverWithID(31, this);
    // Withdraws itself from inside its own report, which the client has to survive; 31 sends
    // nothing further, so the nesting ends here.
    if (id == 31) server->deleteDelegate(this);
  }
};

TEST_F(ManagerGameServerBackupTest, ListenerMaySendAgainFromItsReport) {
  ManagerGameServer* c = client();
  ChainingListener listener;
  c->requestSeverWithID(14, &listener);
  EXPECT_EQ(listener.calls, (Calls{{14, true}, {31, true}}));
  deliver();
  EXPECT_EQ(listener.calls.size(), 2u);
}

using ManagerGameServerPictureTest = GameServerTest;

TEST_F(ManagerGameServerPictureTest, PictureIsWrittenWholeAndOnlyFromASuccess) {
  const std::string path = env.writablePath() + "mypic.png";
  ManagerGameServer* c = client();
  UserData::getInstance()->setUserID(eng::Text::create("77"));
  c->requestSeverWithID(43, nullptr);
  deliver();
  EXPECT_EQ(readFile(path), gameserver::ProfilePicture::pngFor("77"));
  // A second id gives a different picture, so the next check shows that the old file was replaced
  // whole, with none of its bytes left over.
  UserData::getInstance()->setUserID(eng::Text::create("78"));
  c->requestSeverWithID(43, nullptr);
  deliver();
  const std::string second = gameserver::ProfilePicture::pngFor("78");
  EXPECT_EQ(readFile(path), second);

  ScriptedServer& scripted = scriptedServer();
  pointAt(scripted.address());
  // An error status, or a success with an empty body, must leave the file holding the second
  // picture.
  for (const auto& [status, body] :
       std::vector<std::pair<int, std::string>>{{404, "<html>not found</html>"}, {500, "oops"}, {200, ""}}) {
    scripted.setReply({status, body});
    c->requestSeverWithID(43, nullptr);
    deliver();
    EXPECT_EQ(readFile(path), second) << status;
  }
  EXPECT_EQ(c->retryCount(), 0);
}

}  // namespace
}  // namespace tw
