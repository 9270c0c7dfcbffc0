// 10,000 requests from 50 clients at once: every one answered and recorded.
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>
#include <vector>

#include "server_fixture.h"

namespace tw {
namespace {

using ServerLoadTest = ServerTest;

// Each client sends 200 requests in cycles of four, three posts and then one get, so it makes 150
// posts and 50 gets.
TEST_F(ServerLoadTest, TenThousandRequestsFromFiftyClients) {
  constexpr int kClients = 50;
  constexpr int kPerClient = 200;
  // Each thread writes only the slot of its own client and the vector is not resized while they
  // run, so no lock is needed.
  std::vector<int> failures(kClients, 0);
  auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> clients;
  for (int t = 0; t < kClients; ++t) {
    // t is captured by value because the loop goes on changing it while the threads run.
    clients.emplace_back([&, t] {
      httplib::Client c = client();
      for (int i = 0; i < kPerClient; ++i) {
        const std::string body =
            "data={\"kakao_id\":\"" + std::to_string(t) + "\", \"item_id\":\"" + std::to_string(i) + "\"}";
        auto res = (i % 4 == 3) ? c.Get("/ZVR/get_version.php")
                                : c.Post("/Obel/index.php/request/api/requestUseItem", body,
                                         "application/x-www-form-urlencoded; charset=utf-8");
        if (!res || res->status != 200) {
          ++failures[t];
          std::printf("client %d request %d: %s\n", t, i,
                      res ? std::to_string(res->status).c_str() : httplib::to_string(res.error()).c_str());
        }
      }
    });
  }
  // Joining comes before the counters and the log are read, so every request has finished by then.
  for (std::thread& c : clients) c.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("10,000 requests from 50 clients: %.2f s\n", seconds);

  for (int t = 0; t < kClients; ++t) EXPECT_EQ(failures[t], 0) << "client " << t;
  std::vector<gameserver::RecordedRequest> log = server->log().requests();
  ASSERT_EQ(log.size(), static_cast<std::size_t>(kClients * kPerClient));
  std::set<std::string> bodies;
  for (const auto& r : log)
    if (r.method == "POST") bodies.insert(r.body);
  // The pair of t and i makes each post body unique: 50 * 200 * 3 / 4 = 7500. A lost or mixed-up
  // body would leave the set smaller.
  EXPECT_EQ(bodies.size(), static_cast<std::size_t>(kClients * kPerClient * 3 / 4));
}

}  // namespace
}  // namespace tw
