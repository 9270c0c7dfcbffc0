/*
 * Checks how names are turned into paths, how files are read and written whole, and which kinds of
 * entry are refused. Each test lays out real files in the environment's resource and writable
 * folders and then asks the shared FileUtils instance about them. Relative names go through the
 * root and the search paths, while absolute ones are used as given.
 */
#include "eng/file_utils.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using eng::FileUtils;

class FileUtilsTest : public tw::EngineTest {};

TEST_F(FileUtilsTest, ResourcesAreFoundUnderTheRootThenTheSearchPathsInOrder) {
  FileUtils& files = FileUtils::instance();
  // both.txt lies in the root and in hd, only-hd.txt in hd and sd, so a wrong order of folders
  // would give another path or text.
  env.writeResource("both.txt", "root");
  env.writeResource("hd/both.txt", "hd");
  env.writeResource("hd/only-hd.txt", "hd only");
  env.writeResource("sd/only-hd.txt", "sd");
  const std::string extra = env.writablePath() + "extra";
  fs::create_directories(extra);
  std::ofstream(extra + "/far.txt") << "far";
  files.setSearchPaths({"hd", "sd/", extra});
  struct Case {
    const char* name;
    std::string expected;
  };
  // A name found nowhere still gets a path, the root plus the name; a caller needs isFileExist to
  // know whether it is there.
  for (const Case& c :
       {Case{"both.txt", env.resourceRoot() + "both.txt"}, Case{"only-hd.txt", env.resourceRoot() + "hd/only-hd.txt"},
        Case{"far.txt", extra + "/far.txt"}, Case{"missing.txt", env.resourceRoot() + "missing.txt"},
        Case{"/abs/olute.txt", "/abs/olute.txt"}}) {
    EXPECT_EQ(files.fullPathForFilename(c.name), c.expected) << c.name;
  }
  EXPECT_EQ(files.getStringFromFile("only-hd.txt"), "hd only");
  EXPECT_TRUE(files.isFileExist("far.txt"));
  EXPECT_FALSE(files.isFileExist("missing.txt"));
  EXPECT_FALSE(files.isFileExist("hd")) << "a folder is not a file";
}

TEST_F(FileUtilsTest, TheLookupVersionMovesWhenWhatANameFindsMayChange) {
  FileUtils& files = FileUtils::instance();
  // The reset comes last because the other changes use the reference taken above, which is dead
  // once the instance is replaced. Setting the root already in use counts as a change too.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"root", [&] { files.setResourceRoot(env.resourceRoot()); }},
      {"search paths", [&] { files.setSearchPaths({"extra/"}); }},
      {"one more search path", [&] { files.addSearchPath("more/"); }},
      {"purge", [&] { files.purgeCachedEntries(); }},
      {"a resource written by the test kit", [&] { env.writeResource("a.txt", "a"); }},
      {"a new instance", [] { FileUtils::resetInstance(); }},
  };
  for (const auto& [name, change] : changes) {
    const std::uint64_t before = FileUtils::lookupVersion();
    change();
    EXPECT_NE(FileUtils::lookupVersion(), before) << name;
  }
  const std::uint64_t now = FileUtils::lookupVersion();
  (void)FileUtils::instance().isFileExist("a.txt");
  FileUtils::instance().setWritablePath(env.writablePath());
  EXPECT_EQ(FileUtils::lookupVersion(), now) << "lookups and the writable folder change nothing";
}

TEST_F(FileUtilsTest, WholeFileReadsReportWhetherTheyWorked) {
  FileUtils& files = FileUtils::instance();
  // The length is given because the text holds a NUL, which would otherwise end the string after
  // one byte.
  const std::string bytes("a\0b\xff", 4);
  env.writeResource("bin.dat", bytes);
  env.writeResource("empty.dat", "");
  env.writeResource("dir/x", "x");
  struct Case {
    const char* name;
    bool ok;
    std::size_t size;
  };
  for (const Case& c : {Case{"bin.dat", true, 4}, Case{"empty.dat", true, 0}, Case{"nope.dat", false, 0},
                        Case{"dir", false, 0}, Case{"", false, 0}}) {
    // Starts as the opposite of what is expected, so a call that never sets it fails.
    bool ok = !c.ok;
    auto data = files.getFileData(c.name, &ok);
    EXPECT_EQ(ok, c.ok) << c.name;
    EXPECT_EQ(data.size(), c.size) << c.name;
  }
  auto data = files.getFileData("bin.dat");
  EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
}

TEST_F(FileUtilsTest, AFifoInTheResourceOrWritableFolderIsRefusedWithoutWaiting) {
  FileUtils& files = FileUtils::instance();
  const std::string inResources = env.resourceRoot() + "Data/data_stage.json";
  const std::string inWritable = env.writablePath() + "userbackup.dat";
  fs::create_directories(env.resourceRoot() + "Data");
  ASSERT_EQ(::mkfifo(inResources.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(inWritable.c_str(), 0600), 0);
  // A reader that blocked on a FIFO's open would be let go here, two seconds later, by a writer.
  std::atomic<bool> done{false};
  // Waits at most 200 * 10 ms and then opens each FIFO for writing, which frees a blocked reader.
  // With O_NONBLOCK the open fails at once when nobody is reading, so this thread does not hang
  // itself.
  std::thread rescue([&] {
    for (int i = 0; i < 200 && !done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (const std::string& fifo : {inResources, inWritable}) {
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  });
  const auto start = std::chrono::steady_clock::now();
  bool ok = true;
  EXPECT_TRUE(files.getFileData("Data/data_stage.json", &ok).empty());
  EXPECT_FALSE(ok);
  EXPECT_FALSE(files.isFileExist("Data/data_stage.json"));
  // Not empty beforehand, to show that a refused read clears it.
  std::vector<std::uint8_t> bytes{1};
  EXPECT_FALSE(FileUtils::readRegularFile(inWritable, bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(files.getStringFromFile(inWritable), "");
  // Taken before the join, so the thread's own wait is left out; a blocked read would take about
  // two seconds and miss the one-second limit.
  const auto waited = std::chrono::steady_clock::now() - start;
  done.store(true);
  rescue.join();
  EXPECT_LT(waited, std::chrono::seconds(1)) << "a read waited on a FIFO";
}

TEST_F(FileUtilsTest, TheWritablePathEndsWithASeparatorAndWritesReplaceWhole) {
  FileUtils& files = FileUtils::instance();
  EXPECT_EQ(files.writablePath(), env.writablePath());
  EXPECT_EQ(files.writablePath().back(), '/');
  files.setWritablePath("/tmp/some/folder");
  EXPECT_EQ(files.writablePath(), "/tmp/some/folder/");
  files.setWritablePath(env.writablePath());
  const std::string path = env.writablePath() + "save.dat";
  // The second text is shorter, so any bytes left from the first would show after v2.
  ASSERT_TRUE(files.writeFile(path, "first version", 13));
  ASSERT_TRUE(files.writeFile(path, "v2", 2));
  EXPECT_EQ(files.getStringFromFile(path), "v2");
  // Missing folders are not created; the write reports false.
  EXPECT_FALSE(files.writeFile(env.writablePath() + "no/such/folder/x", "x", 1));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(env.writablePath())) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"save.dat"}) << "no temporary file is left behind";
}

}  // namespace
