#include "eng/key_value_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using eng::KeyValueStore;

class KeyValueStoreTest : public tw::EngineTest {
 protected:
  std::string dbPath() const { return env.writablePath() + KeyValueStore::kFileName; }
  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
};

TEST_F(KeyValueStoreTest, SetGetOverwriteRemoveAndAbsentKeys) {
  KeyValueStore& store = KeyValueStore::instance();
  EXPECT_EQ(store.path(), dbPath()) << "in the writable folder";
  EXPECT_EQ(store.get("missing"), "");
  EXPECT_FALSE(store.has("missing"));
  const std::string odd = std::string("quote ' \" ; DROP TABLE data; -- \xE2\x98\x85 nul:") + '\0' + "end";
  struct Pair {
    std::string key, value;
  };
  for (const Pair& p : {Pair{"coins", "120"}, Pair{"name", odd}, Pair{odd, "odd key"}, Pair{"empty", ""}}) {
    ASSERT_TRUE(store.set(p.key, p.value));
    EXPECT_EQ(store.get(p.key), p.value);
    EXPECT_TRUE(store.has(p.key));
  }
  ASSERT_TRUE(store.set("coins", "95"));
  EXPECT_EQ(store.get("coins"), "95");
  store.remove("coins");
  EXPECT_EQ(store.get("coins"), "");
  EXPECT_FALSE(store.has("coins"));

  // Kept on disk: a new store over the same file reads them.
  KeyValueStore::resetInstance();
  KeyValueStore& again = KeyValueStore::instance();
  EXPECT_EQ(again.get("name"), odd);
  EXPECT_EQ(again.get(odd), "odd key");
  EXPECT_TRUE(again.has("empty"));
  EXPECT_EQ(env.logLines().size(), 0u);
}

TEST_F(KeyValueStoreTest, TheDatabaseUsesAWriteAheadLog) {
  KeyValueStore::instance().set("k", "v");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
}

// Key and value of entry i of thread t.
std::string threadKey(int t, int i) {
  std::string key = "t";
  key += std::to_string(t);
  key += 'k';
  key += std::to_string(i);
  return key;
}

std::string threadValue(int t, int i) {
  std::string value = threadKey(t, i);
  value += '=';
  value += std::to_string(i);
  return value;
}

TEST_F(KeyValueStoreTest, SafeFromAnyThread) {
  constexpr int kThreads = 8;
  constexpr int kKeys = 40;
  std::vector<std::thread> threads;
  std::vector<int> mismatches(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &mismatches] {
      // Every thread also races for the first use of the shared store.
      KeyValueStore& store = KeyValueStore::instance();
      for (int i = 0; i < kKeys; ++i) {
        const std::string key = threadKey(t, i);
        store.set(key, threadValue(t, i));
        store.set("shared", key);
        if (store.get(key) != threadValue(t, i)) ++mismatches[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  KeyValueStore& store = KeyValueStore::instance();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(mismatches[t], 0);
    for (int i = 0; i < kKeys; ++i) {
      EXPECT_EQ(store.get(threadKey(t, i)), threadValue(t, i));
    }
  }
  EXPECT_EQ(store.get("shared").rfind("t", 0), 0u);
}

// What a damaged or unopenable database looks like before the store opens it.
enum class Damage { Garbage, BrokenPage, BrokenPlainPage, Directory };

struct DamageCase {
  const char* name;
  Damage damage;
};

class DamagedStoreTest : public KeyValueStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideWithALogLineAndNeverOverwritten) {
  const std::string path = dbPath();
  std::string before;
  switch (GetParam().damage) {
    case Damage::Garbage: {
      std::string bytes;
      std::mt19937 rng(7);
      for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>(rng() & 0xff));
      writeFile(path, bytes);
      break;
    }
    case Damage::BrokenPage:
    case Damage::BrokenPlainPage: {
      if (GetParam().damage == Damage::BrokenPage) {
        KeyValueStore good(path);
        for (int i = 0; i < 30; ++i) good.set("key" + std::to_string(i), std::string(1000, 'v'));
      } else {
        // A database in the rollback-journal mode: opening it as the store would rewrite its header.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        std::string sql = "BEGIN; CREATE TABLE data(key TEXT PRIMARY KEY, value TEXT NOT NULL);";
        for (int i = 0; i < 200; ++i)
          sql += "INSERT INTO data VALUES('key" + std::to_string(i) + "', '" + std::string(100, 'v') + "');";
        sql += "COMMIT;";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
      }
      // The last page (table data) is broken; the header and the schema are whole.
      std::string bytes = readFile(path);
      ASSERT_GT(bytes.size(), 3 * 4096u);
      for (std::size_t i = bytes.size() - 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
      writeFile(path, bytes);
      break;
    }
    case Damage::Directory:
      fs::create_directories(path + "/inside");
      break;
  }
  const bool isDir = fs::is_directory(path);
  if (!isDir) before = readFile(path);

  KeyValueStore store(path);
  ASSERT_EQ(env.logCount("kept aside as " + path + ".broken-1"), 1)
      << (env.logLines().empty() ? "" : env.logLines()[0]);
  if (isDir)
    EXPECT_TRUE(fs::is_directory(path + ".broken-1/inside"));
  else
    EXPECT_TRUE(readFile(path + ".broken-1") == before) << "the damaged file is kept as it was";
  EXPECT_TRUE(store.isOpen());
  EXPECT_EQ(store.get("key1"), "");
  EXPECT_TRUE(store.set("key1", "fresh"));
  EXPECT_EQ(store.get("key1"), "fresh");
}

INSTANTIATE_TEST_SUITE_P(Core, DamagedStoreTest,
                         ::testing::Values(DamageCase{"GarbageBytes", Damage::Garbage},
                                           DamageCase{"BrokenPage", Damage::BrokenPage},
                                           DamageCase{"BrokenPageOfAPlainDatabase", Damage::BrokenPlainPage},
                                           DamageCase{"DirectoryInTheWay", Damage::Directory}),
                         [](const ::testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.name); });

TEST_F(KeyValueStoreTest, ASecondDamagedFileNeverReplacesTheFirstKeptOne) {
  const std::string path = dbPath();
  writeFile(path, std::string(3000, 'x'));
  { KeyValueStore first(path); }
  writeFile(path, std::string(3000, 'y'));
  { KeyValueStore second(path); }
  EXPECT_EQ(readFile(path + ".broken-1"), std::string(3000, 'x'));
  EXPECT_EQ(readFile(path + ".broken-2"), std::string(3000, 'y'));
}

// Reads one acknowledged index from the pipe within the time limit; false at end or time-out.
bool readAck(int fd, int timeoutMs, std::uint32_t& out) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  return ::read(fd, &out, sizeof out) == static_cast<ssize_t>(sizeof out);
}

// A writer process is killed at a random point; every set it acknowledged is in the store.
TEST_F(KeyValueStoreTest, EveryAcknowledgedSetSurvivesAKill) {
  const std::string path = dbPath();
  std::random_device seedSource;
  const unsigned seed = seedSource();
  std::mt19937 rng(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::uint32_t next = 0;  // keys are unique over the rounds
  for (int round = 0; round < 6; ++round) {
    const std::uint32_t killAfter = std::uniform_int_distribution<std::uint32_t>(1, 150)(rng);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::uint32_t first = next;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      KeyValueStore store(path);
      for (std::uint32_t i = first;; ++i) {
        if (!store.set("key" + std::to_string(i), "value" + std::to_string(i))) ::_exit(2);
        if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
      }
    }
    ::close(fds[1]);
    std::vector<std::uint32_t> acked;
    std::uint32_t index = 0;
    while (acked.size() < killAfter && readAck(fds[0], 20000, index)) acked.push_back(index);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Acknowledgements written before the kill count as well.
    while (readAck(fds[0], 0, index)) acked.push_back(index);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own (status " << status << ")";
    ASSERT_GE(acked.size(), killAfter);
    KeyValueStore store(path);
    ASSERT_TRUE(store.isOpen());
    for (std::uint32_t i : acked) EXPECT_EQ(store.get("key" + std::to_string(i)), "value" + std::to_string(i));
    next = acked.back() + 2;  // past a set that may have landed without its acknowledgement
  }
  EXPECT_EQ(env.logLines().size(), 0u) << "a killed writer never leaves a damaged file";
}

}  // namespace
