// What the stand-in server bounds: bodies up to its payload limit of every kind, deeply nested
// JSON, HEAD, what its record keeps and how big the record grows, and clients that are slow or idle.
#include <arpa/inet.h>
#include <json/reader.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "server_fixture.h"

namespace tw {
namespace {

const char* kForm = "application/x-www-form-urlencoded; charset=utf-8";

using Clock = std::chrono::steady_clock;

// Gives -1 for a reply that does not parse as JSON, which keeps it apart from the 0 and 1 that the
// tests expect in the envelope.
int statusOf(const std::string& reply) {
  Json::Value v;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errors;
  return r->parse(reply.data(), reply.data() + reply.size(), &v, &errors) ? v["status"].asInt() : -1;
}

// A raw connection to the server on loopback.
int connectTo(int port) {
  // The caller owns the descriptor and closes it; when the connection fails it is closed here and
  // -1 returned.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether the server closes the connection before `until` (what it sends first is read past).
bool closedBy(int fd, Clock::time_point until) {
  char buffer[4096];
  for (;;) {
    // The time left is worked out anew in each round, so data or an interrupted wait does not
    // extend it: with 4 s given and a reply after 1 s, the next wait is 3 s at most. When the time
    // is already over the answer is false without a look at the socket.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    // Reading 0 bytes is an orderly close, and an error such as a reset counts as closed too; only
    // "nothing there yet" and an interrupted call go on waiting.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return true;
  }
}

using ServerLimitsTest = ServerTest;

TEST_F(ServerLimitsTest, FormBodiesUpToThePayloadLimitAreTaken) {
  // A friends-list update with 80 friends is well past 8,192 bytes.
  std::string friends;
  // A friend takes about 130 bytes, so 80 of them make over 10,000.
  for (int i = 0; i < 80; ++i)
    friends += std::string(i ? "," : "") + R"({"kakao_id":")" + std::to_string(1000000 + i) +
               R"(","nickname":"a friend of the player, number )" + std::to_string(i) +
               R"(","picture":"http://127.0.0.1/profile/picture.png","score":123456})";
  const std::string update = R"(data={"kakao_id":"77","friends":[)" + friends + "]}";
  ASSERT_GT(update.size(), 8192u);
  const std::string big = R"(data={"kakao_id":"77","pad":")" + std::string(8 << 20, 'p') + R"("})";
  // One byte over the limit is enough for the refusal, which depends on the size and not on the
  // content.
  const std::string tooBig(gameserver::StandInServer::kPayloadLimit + 1, 'x');
  const std::string api = std::string(gameserver::StandInServer::kApiPath) + "/updateFriends";
  auto c = client();
  auto res = c.Post(api.c_str(), update, kForm);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(statusOf(res->body), 0);
  res = c.Post(api.c_str(), big, kForm);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  res = c.Post(api.c_str(), tooBig, kForm);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);
  std::vector<gameserver::RecordedRequest> log = server->log().requests();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].body, update);
  // Compared outside EXPECT_EQ so that a failure does not print two texts of 8 MB.
  EXPECT_TRUE(log[1].body == big);
  // The refused request is still recorded, with its size in place of its body.
  EXPECT_EQ(log[2].body, "(refused: " + std::to_string(tooBig.size()) + " bytes not kept)");
}

TEST_F(ServerLimitsTest, DeeplyNestedJsonGetsTheEnvelopeAndHeadIsAnsweredAsGet) {
  auto c = client();
  // 5,000 arrays inside one another: the server must turn them down with its usual JSON reply,
  // HTTP 400 and status 1, and not fail while reading them.
  const std::string nested = "data=" + std::string(5000, '[') + std::string(5000, ']');
  auto res = c.Post((std::string(gameserver::StandInServer::kApiPath) + "/checkAuth").c_str(), nested, kForm);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(statusOf(res->body), 1);

  res = c.Head(gameserver::StandInServer::kVersionPath);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // The header gives the length that GET would send, while the body itself stays empty.
  EXPECT_EQ(res->get_header_value("Content-Length"), "5");  // "2.4.1"
  EXPECT_TRUE(res->body.empty());
  EXPECT_EQ(c.Head("/ZVR/UserBackupData/nobody.dat")->status, 404);
}

TEST_F(ServerLimitsTest, UploadsAreRecordedWithTheirUserIdAndSizeAndRefusedBodiesWithoutContent) {
  auto c = client();
  // The letter Z appears nowhere in the expected log text, so finding one in the refused entry
  // would mean that file content was recorded.
  const std::string bytes(250, 'Z');
  httplib::MultipartFormDataItems form = {{"user_id", "77", "", ""},
                                          {"uploaded_file", bytes, "userbackup.dat", "application/octet-stream"}};
  auto up = c.Post(gameserver::StandInServer::kBackupUploadPath, form);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->status, 200);
  // The same file without a user_id field, which is what makes the server refuse it.
  httplib::MultipartFormDataItems nobody = {{"uploaded_file", bytes, "userbackup.dat", "application/octet-stream"}};
  auto refused = c.Post(gameserver::StandInServer::kBackupUploadPath, nobody);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  std::vector<gameserver::RecordedRequest> log = server->log().requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].body, "uploaded_file: 250 bytes (userbackup.dat)\nuser_id=77");
  EXPECT_EQ(log[1].body.rfind("(refused: ", 0), 0u) << log[1].body;
  EXPECT_EQ(log[1].body.find('Z'), std::string::npos);
}

TEST_F(ServerLimitsTest, TheRecordStaysWithinItsLimitAndKeepsTheNewestRequests) {
  restartWith([](gameserver::ServerSettings& s) { s.recordLimitBytes = 64 * 1024; });
  auto c = client();
  const std::string api = std::string(gameserver::StandInServer::kApiPath) + "/requestHeart";
  // 200 bodies of over 1,000 bytes are more than 200,000 bytes against a limit of 65,536, so older
  // requests have to be dropped on the way.
  constexpr int kRequests = 200;
  for (int i = 0; i < kRequests; ++i) {
    const std::string body =
        R"(data={"kakao_id":")" + std::to_string(i) + R"(","pad":")" + std::string(1000, 'p') + "\"}";
    ASSERT_TRUE(c.Post(api.c_str(), body, kForm));
  }
  // One request bigger than the whole limit is kept without its body.
  const std::string huge = R"(data={"kakao_id":"big","pad":")" + std::string(100000, 'p') + "\"}";
  ASSERT_TRUE(c.Post(api.c_str(), huge, kForm));
  EXPECT_LE(server->log().requestBytes(), 64 * 1024);
  std::vector<gameserver::RecordedRequest> log = server->log().requests();
  // The lower bound rules out a record that meets its limit by throwing nearly everything away.
  ASSERT_GT(log.size(), 10u);
  EXPECT_LT(log.size(), static_cast<std::size_t>(kRequests));
  // Numbers count all requests received, dropped ones included: 200 small ones and the huge one
  // make 201.
  EXPECT_EQ(log.back().seq, kRequests + 1);
  EXPECT_EQ(log.back().body, "(" + std::to_string(huge.size()) + " bytes over the record's limit not kept)");
  // The entry before the huge one must be the last small request, number 199 counted from 0, so
  // the huge one did not push it out.
  EXPECT_NE(log[log.size() - 2].body.find(R"("kakao_id":")" + std::to_string(kRequests - 1) + "\""), std::string::npos);
}

TEST_F(ServerLimitsTest, AHundredSlowClientsAndTwentyIdleOnesCannotStallNormalTraffic) {
  // Both limits are cut to one second so that the connections are let go within the test's time.
  restartWith([](gameserver::ServerSettings& s) {
    s.requestDeadlineMs = 1000;
    s.keepAliveIdleMs = 1000;
  });
  const int port = server->port();
  // Slow clients begin a request and then send one byte of a header line every 100 ms, which
  // never ends; idle ones send nothing. Together they are more than the answering threads.
  std::vector<int> slow;
  std::vector<int> idle;
  for (int i = 0; i < 100; ++i) {
    const int fd = connectTo(port);
    ASSERT_GE(fd, 0);
    // The empty line that ends the headers is missing, so the server goes on waiting for the rest.
    const std::string start = "GET /ZVR/get_version.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    ASSERT_EQ(::send(fd, start.data(), start.size(), MSG_NOSIGNAL), static_cast<ssize_t>(start.size()));
    slow.push_back(fd);
  }
  for (int i = 0; i < 20; ++i) idle.push_back(connectTo(port));
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    while (!stop.load()) {
      // Sends are expected to fail once the server has closed a connection, so their results are
      // ignored; without MSG_NOSIGNAL such a send could end the test process by SIGPIPE. The list
      // of descriptors is complete before this thread starts and stays unchanged while it runs.
      for (int fd : slow) (void)::send(fd, "X", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  const auto started = Clock::now();
  // Each thread adds only to its own element and the sums are read after the threads have joined,
  // so no lock is needed.
  std::vector<int> answered(4, 0);
  std::vector<std::thread> normal;
  for (int t = 0; t < 4; ++t) {
    normal.emplace_back([&, t] {
      httplib::Client c = client();
      for (int i = 0; i < 25; ++i) {
        auto res = c.Get(gameserver::StandInServer::kVersionPath);
        if (res && res->status == 200 && res->body == "2.4.1") ++answered[t];
      }
    });
  }
  for (std::thread& t : normal) t.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  // Every slow and idle client is let go, a little after its deadline.
  int closed = 0;
  // One end time is shared by all 120 connections and runs from the start of the normal traffic,
  // so the time that traffic takes counts too.
  const auto until = started + std::chrono::seconds(10);
  for (int fd : slow) closed += closedBy(fd, until);
  for (int fd : idle) closed += closedBy(fd, until);
  // The bytes keep coming while the closes are awaited, which shows that steady sending does not
  // put off the deadline. The thread is joined before the descriptors are closed, because a closed
  // number could be given to another socket.
  stop.store(true);
  trickle.join();
  for (int fd : slow) ::close(fd);
  for (int fd : idle) ::close(fd);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(answered[t], 25) << "client " << t;
  EXPECT_LT(seconds, 15.0);
  EXPECT_EQ(closed, 120);
}

TEST_F(ServerLimitsTest, AKeptConnectionIdleLongerThanTheLimitIsClosed) {
  restartWith([](gameserver::ServerSettings& s) { s.keepAliveIdleMs = 1000; });
  const int fd = connectTo(server->port());
  ASSERT_GE(fd, 0);
  // A complete request; HTTP/1.1 keeps the connection open after the reply unless told otherwise,
  // so it is the idle limit that closes it.
  const std::string request = "GET /ZVR/get_version.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
  const auto answered = Clock::now();
  // closedBy() reads past the reply first. The 4 seconds are below the default idle limit of 5, so
  // a setting that had no effect would fail here.
  EXPECT_TRUE(closedBy(fd, answered + std::chrono::seconds(4)));
  const double idle = std::chrono::duration<double>(Clock::now() - answered).count();
  // Guards against a close right after the reply; 0.9 instead of 1 leaves a little room in the
  // timing.
  EXPECT_GT(idle, 0.9);
  ::close(fd);
}

TEST(ServerLimitSettingsTest, FlagsSetTheDeadlinesAndTheRecordLimit) {
  std::string error;
  auto s = gameserver::ServerSettings::parse({}, error);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->requestDeadlineMs, 20000);
  EXPECT_EQ(s->keepAliveIdleMs, 5000);
  EXPECT_EQ(s->recordLimitBytes, std::int64_t{256} << 20);
  // The flags count in seconds and in units of 1,048,576 bytes, while the settings hold
  // milliseconds and bytes: "3" becomes 3000 and "8" becomes 8,388,608.
  s = gameserver::ServerSettings::parse({"--request-deadline", "3", "--keep-alive", "2", "--record-limit", "8"}, error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->requestDeadlineMs, 3000);
  EXPECT_EQ(s->keepAliveIdleMs, 2000);
  EXPECT_EQ(s->recordLimitBytes, 8 << 20);
  for (const char* flag : {"--request-deadline", "--keep-alive", "--record-limit"}) {
    // Zero is refused like text that is no number, so a limit cannot be switched off with it;
    // parse() then returns no settings.
    EXPECT_FALSE(gameserver::ServerSettings::parse({flag, "0"}, error)) << flag;
    EXPECT_FALSE(gameserver::ServerSettings::parse({flag, "x"}, error)) << flag;
  }
}

}  // namespace
}  // namespace tw
