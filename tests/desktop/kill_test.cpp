// The scripted game run is killed (SIGKILL) at random points and started again; every value it
// reported stored before the kill is found by the next run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "Classes/support/local_server.h"
#include "support/engine_test.h"

namespace {

struct DriverRun {
  std::map<std::string, long> start;
  // The last value reported stored, by name.
  std::map<std::string, long> stored;
  int lines = 0;
  bool killed = false;
  int status = 0;
};

// Runs the driver and kills it after killAfter lines of stored values (never when 0).
DriverRun runDriver(const std::string& folder, const std::string& server, int rounds, int killAfter) {
  int pipeFds[2];
  EXPECT_EQ(::pipe(pipeFds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    const std::string r = std::to_string(rounds);
    ::execl(TW_KILL_DRIVER, TW_KILL_DRIVER, folder.c_str(), server.c_str(), r.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  DriverRun run;
  std::FILE* out = ::fdopen(pipeFds[0], "r");
  char line[256];
  while (std::fgets(line, sizeof line, out)) {
    std::istringstream words(line);
    std::string what, name;
    long value = 0;
    words >> what >> name >> value;
    if (what == "start") run.start[name] = value;
    if (what != "stored") continue;
    run.stored[name] = value;
    // The driver may have written more lines by the time the kill lands: those still in the pipe
    // are read to its end, so `stored` holds the last values it reported before it died.
    if (++run.lines == killAfter) {
      ::kill(pid, SIGKILL);
      run.killed = true;
    }
  }
  std::fclose(out);
  ::waitpid(pid, &run.status, 0);
  return run;
}

class KillTest : public tw::EngineTest {};

TEST_F(KillTest, EveryValueStoredBeforeAKillIsThereAfterTheRestart) {
  tw::LocalServer server(env.writablePath());
  const std::string folder = env.writablePath() + "game/";
  ::mkdir(folder.c_str(), 0700);
  // The steps by which each value grows in one round of the driver.
  const std::map<std::string, long> step = {{"item5", 3}, {"coin", 10}, {"heart", 1}};
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  std::map<std::string, long> known;
  for (int kill = 0; kill < 6; ++kill) {
    const int after = std::uniform_int_distribution<int>(1, 40)(random);
    DriverRun run = runDriver(folder, server->address(), 30, after);
    for (const auto& [name, value] : known) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(run.start.count(name));
      // The value reported last, or one step on when the kill fell between a store and its line.
      EXPECT_TRUE(run.start[name] == value || run.start[name] == value + step.at(name))
          << run.start[name] << " after " << value;
    }
    if (run.killed) {
      EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL);
    } else {
      EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    }
    for (const auto& [name, value] : run.stored) known[name] = value;
  }
  DriverRun last = runDriver(folder, server->address(), 0, 0);
  for (const auto& [name, value] : known) {
    EXPECT_TRUE(last.start[name] == value || last.start[name] == value + step.at(name)) << name;
  }
  EXPECT_FALSE(server->backups().get("kill-test-user").value_or("").empty());
}

}  // namespace
