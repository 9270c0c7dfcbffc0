// The desktop game started headless as its own process, with the folders its settings give it: an
// empty TUMBLEWARD_WRITABLE is as unset, and FIFOs in the resource or writable folder cannot hang
// the start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;

// Runs the game headless for a few frames in folder `work` with the environment changed as given
// (values set as given); its exit status, or -1 when it is still running after `limit`.
int runGame(const std::string& work, const std::map<std::string, std::string>& environment,
            std::chrono::seconds limit) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(work.c_str()) != 0) ::_exit(126);
    ::unsetenv("XDG_DATA_HOME");
    // Nothing listens there: the game's requests fail at once.
    ::setenv("TUMBLEWARD_SERVER_URL", "http://127.0.0.1:9", 1);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    ::execl(TW_GAME, TW_GAME, "--headless", "--frames", "10", nullptr);
    ::_exit(127);
  }
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class GameStartTest : public tw::EngineTest {
 protected:
  std::string folder(const std::string& name) {
    const std::string path = env.writablePath() + name;
    fs::create_directories(path);
    return path;
  }
};

TEST_F(GameStartTest, AnEmptyWritableSettingIsTreatedAsUnset) {
  const std::string home = folder("home");
  const std::string work = folder("work");
  EXPECT_EQ(
      runGame(work,
              {{"TUMBLEWARD_WRITABLE", ""}, {"HOME", home}, {"TUMBLEWARD_RESOURCES", TW_SOURCE_DIR "/resources/"}},
              std::chrono::seconds(120)),
      0);
  EXPECT_TRUE(fs::is_regular_file(home + "/.local/share/tumbleward/UserDefault.sqlite"));
  EXPECT_TRUE(fs::is_empty(work)) << "nothing is written to the working folder";
}

TEST_F(GameStartTest, FifosInTheResourceAndWritableFoldersCannotHangTheStart) {
  // The shipped resources, file by file as links, with FIFOs in place of files read at the start.
  const std::string resources = folder("resources") + "/";
  const std::string source = TW_SOURCE_DIR "/resources/";
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    const std::string relative = fs::relative(entry.path(), source).string();
    if (entry.is_directory())
      fs::create_directories(resources + relative);
    else
      fs::create_symlink(entry.path(), resources + relative);
  }
  const std::string writable = folder("writable") + "/";
  for (const std::string& fifo :
       {resources + "Data/data_monster.json", resources + "Data/data_string.json", resources + "font.ttf",
        resources + "Logo/logo.plist", writable + "UserDefault.sqlite", writable + "userbackup.dat",
        writable + "mypic.png"}) {
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo;
  }
  EXPECT_EQ(runGame(folder("work"), {{"TUMBLEWARD_WRITABLE", writable}, {"TUMBLEWARD_RESOURCES", resources}},
                    std::chrono::seconds(120)),
            0)
      << "-1: still running, waiting on a FIFO";
  EXPECT_TRUE(fs::is_regular_file(writable + "UserDefault.sqlite")) << "a fresh store in place of the FIFO";
}

}  // namespace
