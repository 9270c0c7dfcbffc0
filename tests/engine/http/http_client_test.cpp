/*
 * Sends real requests from HttpClient to a server on the loopback interface and checks what the
 * callbacks receive. Transfers run in the background while the replies are handed over inside a
 * frame, so a test sends, waits for the transfers to end, steps frames and only then looks at the
 * collected replies. The fixture also tracks the current frame phase, to show when and on which
 * thread a callback runs. The last test checks the header rewriting on its own, without any
 * network.
 */
#include "eng/http/http_client.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "eng/director.h"
#include "eng/ptr.h"
#include "engine/http/loopback_server.h"
#include "support/engine_test.h"

namespace {

using eng::Director;
using eng::FramePhase;
using eng::HttpClient;
using eng::HttpMethod;
using eng::HttpRequest;
using eng::HttpResponse;

// A copy made inside the callback, so that a test can look at it after the frames are over. The
// last two fields can only be found out at that moment.
struct Reply {
  std::string tag;
  bool ok;
  long status;
  std::string body;
  std::string error;
  bool onMainThread;
  bool inQueuePhase;
};

class HttpClientTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    // Keeps the phase that the frame loop entered last, for the callback below to compare.
    Director::instance().setPhaseObserver([this](FramePhase p) { phase = p; });
  }
  // The client goes first: its kept-alive connections would hold the server's threads.
  void TearDown() override { HttpClient::resetInstance(); }

  // A request whose reply is appended to `replies`.
  HttpRequest* request(HttpMethod method, const std::string& url, const std::string& tag) {
    HttpRequest* r = HttpRequest::create();
    r->setMethod(method);
    r->setUrl(url);
    r->setTag(tag);
    // The callback writes to the fixture, so none may run once the fixture is gone; TearDown
    // resets the client before that.
    r->setCallback([this](HttpClient*, HttpResponse* response) {
      // The phase alone proves nothing between frames, because it keeps its last value there;
      // hence the inFrame() check beside it.
      replies.push_back({response->request()->tag(), response->succeeded(), response->status(), response->body(),
                         response->error(), std::this_thread::get_id() == mainThread,
                         phase == FramePhase::MainQueue && Director::instance().inFrame()});
    });
    return r;
  }

  // Waits for the transfers (bounded), then runs frames so the replies are handed over; more
  // frames afterwards show that nothing arrives twice.
  void pump() {
    // A failed ASSERT here leaves only pump(), not the test that called it. The tests then stop at
    // their own check of the number of replies.
    ASSERT_TRUE(HttpClient::instance().waitUntilIdle(20.0));
    env.stepFrames(3);
  }

  tw::LoopbackServer server;
  std::vector<Reply> replies;
  // Starts as something other than MainQueue, so a callback before the first observed phase can't
  // look right.
  FramePhase phase = FramePhase::Input;
  std::thread::id mainThread = std::this_thread::get_id();
};

// path is used only with Path. A status of 0 means that no HTTP answer came.
struct Case {
  const char* name;
  HttpMethod method;
  // Path asks the working server, Refused a port that nobody listens on, and Silent a port that
  // connects but never answers.
  enum { Path, Refused, Silent } where;
  const char* path;
  bool ok;
  long status;
  const char* body;  // null: the 5 MB body
};

TEST_F(HttpClientTest, EachOutcomeGivesOneReplyOnTheMainThread) {
  // A 404 or 500 counts as failed but still brings its status and body. A redirect is followed, so
  // the reply shows the final 200 and not the redirect's own status.
  const Case cases[] = {
      {"200", HttpMethod::Get, Case::Path, "/ok", true, 200, "hello"},
      {"404", HttpMethod::Get, Case::Path, "/missing", false, 404, "not here"},
      {"500", HttpMethod::Get, Case::Path, "/fail", false, 500, "broken"},
      {"redirect", HttpMethod::Get, Case::Path, "/redirect", true, 200, "hello"},
      {"5 MB", HttpMethod::Get, Case::Path, "/big", true, 200, nullptr},
      {"refused", HttpMethod::Get, Case::Refused, "", false, 0, ""},
      {"time-out", HttpMethod::Get, Case::Silent, "", false, 0, ""},
  };
  // Ends the silent case after half a second. The 5 MB body has to arrive within the same limit.
  HttpClient::setTimeout(0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replies.clear();
    std::string url = c.where == Case::Path      ? server.url(c.path)
                      : c.where == Case::Refused ? server.refusingUrl()
                                                 : server.silentUrl();
    HttpClient::instance().send(request(c.method, url, c.name));
    pump();
    ASSERT_EQ(replies.size(), 1u);
    const Reply& r = replies[0];
    EXPECT_EQ(r.tag, c.name);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.status, c.status);
    // The big body is compared inside EXPECT_TRUE, since EXPECT_EQ would print both 5 MB strings
    // on a mismatch.
    if (c.body)
      EXPECT_EQ(r.body, c.body);
    else
      EXPECT_TRUE(r.body == tw::LoopbackServer::bigBody()) << "size " << r.body.size();
    // An error text is present exactly when the transfer failed, and that includes 404 and 500.
    EXPECT_EQ(r.error.empty(), c.ok) << r.error;
    EXPECT_TRUE(r.onMainThread);
    EXPECT_TRUE(r.inQueuePhase);
  }
  EXPECT_EQ(server.hits("/redirect"), 1);
  EXPECT_EQ(server.hits("/ok"), 2);  // once asked, once redirected to
  EXPECT_EQ(HttpClient::instance().pendingReplies(), 0u);
}

TEST_F(HttpClientTest, AReplyOverTheSizeLimitFailsItsTransfer) {
  // The default limit, 16 * 1048576 = 16777216 bytes, read before this test changes it.
  EXPECT_EQ(HttpClient::maxReplyBytes(), 16u << 20);
  // Leaves the size limit to act first: /endless sends 64 KB chunks about a millisecond apart, so
  // 16 of them fill the 1 MB limit and the 17th passes it, far sooner than five seconds.
  HttpClient::setTimeout(5);
  const struct {
    const char* path;
    std::size_t limit;
    bool ok;
  } cases[] = {
      {"/big", tw::LoopbackServer::kBigSize, true},       // exactly the limit
      {"/big", tw::LoopbackServer::kBigSize - 1, false},  // a declared length over it
      {"/endless", 1u << 20, false},                      // no length and no end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.limit));
    replies.clear();
    HttpClient::setMaxReplyBytes(c.limit);
    HttpClient::instance().send(request(HttpMethod::Get, server.url(c.path), c.path));
    pump();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].ok, c.ok) << replies[0].error;
    if (c.ok) {
      EXPECT_EQ(replies[0].body.size(), c.limit);
    } else {
      // Comparing the whole text makes sure that the size limit ended the transfer and not a
      // time-out. The part received before that is thrown away.
      EXPECT_EQ(replies[0].error, "the reply is larger than the limit of " + std::to_string(c.limit) + " bytes");
      EXPECT_TRUE(replies[0].body.empty());
    }
  }
}

TEST_F(HttpClientTest, ConnectTimeOutEndsAConnectionThatNeverCompletes) {
  HttpClient::setTimeout(0);  // no limit on the whole transfer: only the connect limit can end it
  HttpClient::setConnectTimeout(0.3);
  HttpClient::instance().send(request(HttpMethod::Get, server.unreachableUrl(), "connect"));
  pump();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_FALSE(replies[0].ok);
  // No HTTP exchange took place, so there is no status to report.
  EXPECT_EQ(replies[0].status, 0);
  EXPECT_FALSE(replies[0].error.empty());
}

TEST_F(HttpClientTest, PostSendsBodyAndHeadersAndCarriesCharsetOnTheContentType) {
  // Held in a Ptr because its headers are read again after the frames have run. The second request
  // isn't touched after sending, so a plain pointer will do.
  eng::Ptr<HttpRequest> form = request(HttpMethod::Post, server.url("/echo"), "form");
  form->setHeaders({"Content-Type: application/x-www-form-urlencoded", "charset=utf-8", "X-Game: tumbleward"});
  form->setBody("data={\"a\":1}");
  std::string big = tw::LoopbackServer::bigBody();  // 5 MB up and back
  HttpRequest* bytes = request(HttpMethod::Post, server.url("/echo"), "bytes");
  bytes->setHeaders({"Content-Type: application/octet-stream"});
  // Passed with its size, since the body contains zero bytes.
  bytes->setBody(big.data(), big.size());
  HttpClient::instance().send(form.get());
  HttpClient::instance().send(bytes);
  pump();
  ASSERT_EQ(replies.size(), 2u);
  // The two transfers run side by side and may end in either order.
  if (replies[0].tag != "form") std::swap(replies[0], replies[1]);
  EXPECT_TRUE(replies[0].ok) << replies[0].error;
  EXPECT_EQ(replies[0].body, "data={\"a\":1}");
  EXPECT_TRUE(replies[1].ok) << replies[1].error;
  EXPECT_TRUE(replies[1].body == big) << "size " << replies[1].body.size();
  // Joining the charset to the content type happens only on the wire; the request keeps the lines
  // it was given.
  EXPECT_EQ(form->headers(), (std::vector<std::string>{"Content-Type: application/x-www-form-urlencoded",
                                                       "charset=utf-8", "X-Game: tumbleward"}));
  auto seen = server.echoHeaders();
  ASSERT_EQ(seen.size(), 2u);
  // The server's list is in the order the requests reached it, which needn't be the order of the
  // replies, so it is sorted out separately.
  if (seen[0].find("Content-Type")->second == "application/octet-stream") std::swap(seen[0], seen[1]);
  // httplib keeps headers in a multimap, so a second Content-Type line would be counted here.
  EXPECT_EQ(seen[0].count("Content-Type"), 1u);
  EXPECT_EQ(seen[0].find("Content-Type")->second, "application/x-www-form-urlencoded; charset=utf-8");
  EXPECT_EQ(seen[0].find("X-Game")->second, "tumbleward");
  for (const auto& [name, value] : seen[0]) EXPECT_EQ(name.find("charset"), std::string::npos) << name;
  EXPECT_EQ(env.logCount("not sent"), 0);
}

TEST_F(HttpClientTest, RequestWithoutCallbackIsSentAndItsReplyDropped) {
  // Sets no method either, so this relies on GET being the default: the server has /ok only as a
  // GET route.
  HttpRequest* silent = HttpRequest::create();
  silent->setUrl(server.url("/ok"));
  HttpClient::instance().send(silent);
  HttpClient::instance().send(request(HttpMethod::Get, server.url("/missing"), "after"));
  pump();
  // The hit shows that the request went out, and the empty queue at the end shows that its reply
  // wasn't kept waiting for a callback.
  EXPECT_EQ(server.hits("/ok"), 1);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].tag, "after");
  EXPECT_EQ(HttpClient::instance().pendingReplies(), 0u);
}

TEST_F(HttpClientTest, ManyRequestsAtOnceEachGetExactlyOneReply) {
  constexpr int kCount = 64;
  for (int i = 0; i < kCount; ++i) {
    // Request 0 asks for /ok, 1 for /missing, 2 for /redirect, 3 for /ok again. Only a remainder
    // of 1 ends in 404; a redirect ends in 200.
    const char* path = i % 3 == 0 ? "/ok" : i % 3 == 1 ? "/missing" : "/redirect";
    HttpClient::instance().send(request(HttpMethod::Get, server.url(path), std::to_string(i)));
  }
  pump();
  ASSERT_EQ(replies.size(), static_cast<std::size_t>(kCount));
  // Counts replies by tag. The total alone would still be 64 if one reply were lost and another
  // came twice.
  std::vector<int> seen(kCount, 0);
  for (const Reply& r : replies) {
    int i = std::stoi(r.tag);
    ++seen[i];
    EXPECT_EQ(r.status, i % 3 == 1 ? 404 : 200) << r.tag;
    EXPECT_TRUE(r.onMainThread && r.inQueuePhase) << r.tag;
  }
  EXPECT_EQ(seen, std::vector<int>(kCount, 1));
}

TEST_F(HttpClientTest, ShutdownStopsTransfersAndNoCallbackRunsAfterIt) {
  HttpClient::setTimeout(600);  // the silent server would hold the transfer for ten minutes
  for (int i = 0; i < 6; ++i) HttpClient::instance().send(request(HttpMethod::Get, server.silentUrl(), "held"));
  HttpClient::instance().send(request(HttpMethod::Get, server.url("/ok"), "done"));
  env.stepFrames(1);
  HttpClient::instance().shutdown();
  // A reply still waiting in the queue would be handed over in these frames.
  env.stepFrames(3);
  EXPECT_TRUE(replies.empty());
  EXPECT_EQ(HttpClient::instance().pendingReplies(), 0u);
  // The client stays shut down: a later request is logged and given up, not queued or started
  // again.
  HttpClient::instance().send(request(HttpMethod::Get, server.url("/ok"), "late"));
  env.stepFrames(3);
  EXPECT_TRUE(replies.empty());
  EXPECT_EQ(env.logCount("HttpClient: shut down, request not sent"), 1);
}

TEST_F(HttpClientTest, RecorderKeepsEveryRequestAsSent) {
  HttpClient& client = HttpClient::instance();
  // Sent before recording starts, so it must not be among the records.
  client.send(request(HttpMethod::Get, server.url("/ok"), "before"));
  client.setRecording(true);
  eng::Ptr<HttpRequest> r = request(HttpMethod::Post, server.url("/echo"), "12");
  r->setHeaders({"Content-Type: application/x-www-form-urlencoded", "charset=utf-8"});
  r->setBody("data={\"a\":\"&=\\\"\"}");
  client.send(r.get());
  pump();
  ASSERT_EQ(client.records().size(), 1u);
  // Refers into the client's own list, so it must not be used after clearRecords().
  const eng::HttpRecord& record = client.records()[0];
  EXPECT_EQ(record.method, HttpMethod::Post);
  EXPECT_EQ(record.url, server.url("/echo"));
  // The record holds the lines as the caller gave them, with the charset still on its own, and not
  // the joined form that goes out.
  EXPECT_EQ(record.headers, r->headers());
  EXPECT_EQ(record.body, "data={\"a\":\"&=\\\"\"}");
  EXPECT_EQ(record.tag, "12");
  client.clearRecords();
  EXPECT_TRUE(client.records().empty());
}

// given goes in; sent and leftOut are the exact lists expected back, order included.
struct HeaderCase {
  const char* name;
  std::vector<std::string> given;
  std::vector<std::string> sent;
  std::vector<std::string> leftOut;
};

TEST(HttpWireHeaders, LinesWithoutAColonNeverGoOutAsLines) {
  // A parameter joins the content type whether it stands before or after it, and the header name
  // is matched without regard to case but keeps its spelling. An empty "Expect:" line is added
  // last unless the caller gave one.
  const HeaderCase cases[] = {
      {"charset joins the content type",
       {"Content-Type: application/x-www-form-urlencoded", "charset=utf-8"},
       {"Content-Type: application/x-www-form-urlencoded; charset=utf-8", "Expect:"},
       {}},
      {"parameter before the content type line",
       {"charset=utf-8", "content-type: text/plain"},
       {"content-type: text/plain; charset=utf-8", "Expect:"},
       {}},
      {"parameter without a content type is left out", {"charset=utf-8"}, {"Expect:"}, {"charset=utf-8"}},
      {"a bare word is left out", {"X-A: 1", "garbage"}, {"X-A: 1", "Expect:"}, {"garbage"}},
      {"own Expect line kept", {"Expect: 100-continue"}, {"Expect: 100-continue"}, {}},
      {"charset given twice is added once",
       {"Content-Type: text/plain; charset=utf-8", "charset=utf-8"},
       {"Content-Type: text/plain; charset=utf-8", "Expect:"},
       {}},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, so lines left out earlier can't show up in a later comparison.
    std::vector<std::string> leftOut;
    EXPECT_EQ(eng::wireHeaderLines(c.given, &leftOut), c.sent);
    EXPECT_EQ(leftOut, c.leftOut);
  }
}

}  // namespace
