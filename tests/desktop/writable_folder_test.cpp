// The desktop game's writable folder from its settings: TUMBLEWARD_WRITABLE set to the empty text
// is as unset, so the player's data goes to the data folder under HOME, never to the working folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;

class WritableFolderTest : public tw::EngineTest {};

TEST_F(WritableFolderTest, AnEmptySettingIsTreatedAsUnset) {
  const std::string home = env.writablePath() + "home";
  const std::string work = env.writablePath() + "work";
  fs::create_directories(home);
  fs::create_directories(work);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(work.c_str()) != 0) ::_exit(126);
    ::setenv("TUMBLEWARD_WRITABLE", "", 1);
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("TUMBLEWARD_RESOURCES", TW_SOURCE_DIR "/resources/", 1);
    // Nothing listens there: the game's requests fail at once.
    ::setenv("TUMBLEWARD_SERVER_URL", "http://127.0.0.1:9", 1);
    ::execl(TW_GAME, TW_GAME, "--headless", "--frames", "3", nullptr);
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_TRUE(fs::is_regular_file(home + "/.local/share/tumbleward/UserDefault.sqlite"));
  EXPECT_TRUE(fs::is_empty(work)) << "nothing is written to the working folder";
}

}  // namespace
