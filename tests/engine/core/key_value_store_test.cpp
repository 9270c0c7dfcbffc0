/*
 * Exercises a key-value store kept in an SQLite file: ordinary use, threads, damaged files, full
 * disks, batches and killed writers. Tests act on the store and then check its answers from
 * memory, the file itself, read by a new store or a separate SQLite connection, and the log lines
 * it wrote. A store is closed before another opens the same path, either by the end of its scope
 * or by resetting the shared instance. Writers that must die abruptly run in a forked child, and
 * the parent inspects what they left.
 */
#include "eng/key_value_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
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
#include "support/small_disk.h"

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
  // An absent key and a stored empty value both read as an empty string; has() tells them apart.
  EXPECT_EQ(store.get("missing"), "");
  EXPECT_FALSE(store.has("missing"));
  // The NUL is added as a char of its own because a literal would end there. The text serves as
  // value and as key, so quotes or SQL taken as part of a statement would be caught.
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

TEST_F(KeyValueStoreTest, AKeyIsReadFromTheFileOnceAndWhatIsStoredIsReadBackFromMemory) {
  KeyValueStore& store = KeyValueStore::instance();
  ASSERT_TRUE(store.set("coins", "120"));
  // The absence is remembered as well: the row inserted below stays unseen by this store.
  EXPECT_EQ(store.get("hearts"), "");
  // Rows changed behind the store's back are not read again: the store answers from memory.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE data SET value='1' WHERE key='coins'; INSERT INTO data VALUES('hearts', '5');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(store.get("coins"), "120");
  EXPECT_FALSE(store.has("hearts"));
  ASSERT_TRUE(store.set("coins", "95"));
  ASSERT_TRUE(store.remove("gems"));
  EXPECT_EQ(store.get("coins"), "95");
  // A store opened again reads the file: what was stored is there.
  KeyValueStore::resetInstance();
  KeyValueStore& again = KeyValueStore::instance();
  // The store's 95 overwrote the outside change to 1, while hearts, which the store only read,
  // keeps the outside row.
  EXPECT_EQ(again.get("coins"), "95");
  EXPECT_EQ(again.get("hearts"), "5");
  EXPECT_FALSE(again.has("gems"));
}

TEST_F(KeyValueStoreTest, TheDatabaseUsesAWriteAheadLog) {
  KeyValueStore::instance().set("k", "v");
  sqlite3* db = nullptr;
  // Write-ahead logging is recorded in the database file, so a separate connection reports it too.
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
  // Thread 3, entry 7 gives t3k7; the k keeps t1k11 and t11k1 apart.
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
  // One slot per thread, so the counts need no lock; they are read after the joins.
  std::vector<int> mismatches(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &mismatches] {
      // Every thread also races for the first use of the shared store.
      KeyValueStore& store = KeyValueStore::instance();
      for (int i = 0; i < kKeys; ++i) {
        const std::string key = threadKey(t, i);
        store.set(key, threadValue(t, i));
        // All threads write this key, and which one is last is unknown, so the end of the test
        // checks only that the value starts with t.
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
        // Closed at the end of this block, before its file is read and broken. Thirty values of
        // 1000 bytes fill well over three pages.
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
      // With more than three pages of 4096 bytes, the last one cannot be the first page, which
      // holds the file header.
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
  // The rows before the broken last page are saved into the fresh file.
  const bool pageBroken = GetParam().damage == Damage::BrokenPage || GetParam().damage == Damage::BrokenPlainPage;
  // key1 was inserted early and so lies outside the broken last page; its 1000 or 100 letters must
  // be back. Garbage and a folder hold no rows to save.
  EXPECT_EQ(store.get("key1"),
            pageBroken ? std::string(GetParam().damage == Damage::BrokenPage ? 1000 : 100, 'v') : "");
  EXPECT_TRUE(store.set("key1", "fresh"));
  EXPECT_EQ(store.get("key1"), "fresh");
}

INSTANTIATE_TEST_SUITE_P(Core, DamagedStoreTest,
                         ::testing::Values(DamageCase{"GarbageBytes", Damage::Garbage},
                                           DamageCase{"BrokenPage", Damage::BrokenPage},
                                           DamageCase{"BrokenPageOfAPlainDatabase", Damage::BrokenPlainPage},
                                           DamageCase{"DirectoryInTheWay", Damage::Directory}),
                         [](const ::testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.name); });

// A database in the store's shape made with SQLite alone, in one transaction: the sql after the
// table is made.
void makeDatabase(const std::string& path, const std::string& sql) {
  // The sql must end its last statement with a semicolon, since COMMIT is appended straight to it.
  // A failed ASSERT leaves only this function, and the calling test goes on.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, ("BEGIN;" + sql + "COMMIT;").c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string savedLine(const std::string& path, const char* why, std::size_t saved) {
  // Names the first kept copy, so it fits a path at which nothing was set aside before.
  return "KeyValueStore: " + path + " is kept aside as " + path + ".broken-1 because " + why + "; " +
         std::to_string(saved) + " of its rows were saved into a fresh file";
}

TEST_F(KeyValueStoreTest, ADamagedFileIsSalvagedAndOnlyTheRowsOnItsBadPageAreLost) {
  const std::string path = dbPath();
  constexpr int kRows = 968;
  auto keyOf = [](int i) { return "USER_DATA_STAGESCORERECORD_" + std::to_string(i); };
  // Spreads the values without randomness, so the loop at the end can work them out again: row 13
  // gives 102947 % 100000 = 2947.
  auto valueOf = [](int i) { return std::to_string(i * 7919 % 100000); };
  std::string sql = "CREATE TABLE data(key TEXT PRIMARY KEY, value TEXT NOT NULL);";
  for (int i = 0; i < kRows; ++i) sql += "INSERT INTO data VALUES('" + keyOf(i) + "', '" + valueOf(i) + "');";
  makeDatabase(path, sql);
  // The table leaf in the middle of the file is overwritten; the rest is whole.
  std::string bytes = readFile(path);
  constexpr std::size_t kPage = 4096;
  // In SQLite's format the first byte of a b-tree page tells its kind, and 0x0D is a table leaf.
  // The scan starts at the second page because the first begins with the file header.
  std::vector<std::size_t> leaves;
  for (std::size_t page = 1; page < bytes.size() / kPage; ++page)
    if (bytes[page * kPage] == 0x0D) leaves.push_back(page);
  ASSERT_GE(leaves.size(), 5u);
  const std::size_t bad = leaves[leaves.size() / 2] * kPage;
  // Bytes 3 and 4 of the page header are the number of cells, high byte first, so 0x00 0x78 would
  // mean 120 rows. It has to be read before the page is overwritten, and the casts keep bytes
  // above 0x7F from turning negative.
  const int lost = (static_cast<unsigned char>(bytes[bad + 3]) << 8) | static_cast<unsigned char>(bytes[bad + 4]);
  ASSERT_GT(lost, 0);
  for (std::size_t i = bad; i < bad + kPage; ++i) bytes[i] = static_cast<char>(0xA5);
  writeFile(path, bytes);

  {
    // Closed before the second store opens, so the rows found later come from the fresh file and
    // not from this store's memory.
    KeyValueStore store(path);
    ASSERT_EQ(env.logLines().size(), 1u);
    EXPECT_EQ(env.logLines()[0], savedLine(path, "it cannot be opened or is damaged", kRows - lost));
    EXPECT_TRUE(readFile(path + ".broken-1") == bytes) << "the damaged file is kept as it was";
    EXPECT_EQ(store.unwrittenCount(), 0u) << "the saved rows are in the fresh file";
  }
  KeyValueStore store(path);
  int found = 0;
  for (int i = 0; i < kRows; ++i) {
    // Lost rows are skipped; the rows that are found must have their own values, and their number
    // must be 968 minus the lost ones.
    if (!store.has(keyOf(i))) continue;
    ++found;
    EXPECT_EQ(store.get(keyOf(i)), valueOf(i)) << keyOf(i);
  }
  EXPECT_EQ(found, kRows - lost);
  EXPECT_EQ(env.logLines().size(), 1u) << "the fresh file opens as it is";
}

TEST_F(KeyValueStoreTest, AFileWhoseTableHasAnotherShapeIsKeptAsideAndItsRowsSaved) {
  const struct {
    const char* name;
    const char* sql;
    // Rows expected in the fresh file. The columns may have other names or come from a view, but a
    // table without a second column has no values to save.
    std::size_t saved;
  } cases[] = {
      {"extra column",
       "CREATE TABLE data(key TEXT PRIMARY KEY, value TEXT NOT NULL, at INTEGER NOT NULL);"
       "INSERT INTO data VALUES('coins', '95', 1), ('hearts', '4', 2);",
       2},
      {"no primary key",
       "CREATE TABLE data(key TEXT, value TEXT); INSERT INTO data VALUES('coins', '95'), ('hearts', '4');", 2},
      {"other names", "CREATE TABLE data(k TEXT, v BLOB); INSERT INTO data VALUES('coins', '95'), ('hearts', '4');", 2},
      {"a view",
       "CREATE TABLE t(key TEXT, value TEXT); CREATE VIEW data AS SELECT key, value FROM t;"
       "INSERT INTO t VALUES('coins', '95'), ('hearts', '4');",
       2},
      {"no value column", "CREATE TABLE data(key TEXT PRIMARY KEY); INSERT INTO data VALUES('coins');", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    env.clearLog();
    const std::string path = env.writablePath() + c.name + ".sqlite";
    makeDatabase(path, c.sql);
    {
      KeyValueStore store(path);
      ASSERT_TRUE(store.isOpen());
      ASSERT_EQ(env.logLines().size(), 1u);
      EXPECT_EQ(env.logLines()[0], savedLine(path, "its table has another shape", c.saved));
      EXPECT_EQ(store.get("coins"), c.saved ? "95" : "");
      EXPECT_TRUE(store.set("gems", "3"));
    }
    // A second opening adds no log line; a fresh file in the wrong shape would be set aside again
    // and make it two.
    KeyValueStore again(path);
    EXPECT_EQ(again.get("gems"), "3");
    EXPECT_EQ(again.get("hearts"), c.saved ? "4" : "");
    EXPECT_EQ(env.logLines().size(), 1u) << "the fresh file has the store's shape";
  }
}

TEST_F(KeyValueStoreTest, AFifoInThePlaceOfTheFileIsKeptAsideWithoutBeingOpened) {
  const std::string path = dbPath();
  // Opening a FIFO can wait for its other end, so its type has to be known before it is opened; no
  // rows are saved from it.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  KeyValueStore store(path);
  EXPECT_EQ(env.logCount(savedLine(path, "it is not a regular file", 0)), 1);
  EXPECT_TRUE(fs::is_fifo(path + ".broken-1"));
  EXPECT_TRUE(store.set("coins", "95"));
  EXPECT_EQ(store.get("coins"), "95");
}

TEST_F(KeyValueStoreTest, AFailedWriteKeepsTheValueOfRecordInMemoryUntilItIsWritten) {
  const std::string path = dbPath();
  const tw::Failures failures = tw::onSimulatedFullDisk(env.writablePath(), [&](tw::SmallDisk& disk) -> tw::Failures {
    {
      KeyValueStore store(path);
      EXPECT_TRUE(store.set("coins", "100"));
      EXPECT_TRUE(store.set("gone", "x"));
      // From here writes fail. coins, gone and gems make three held changes; a removal is held
      // like a value, so gone reads as absent although its row is still in the file.
      disk.fill();
      EXPECT_FALSE(store.set("coins", "150"));
      EXPECT_FALSE(store.remove("gone"));
      EXPECT_FALSE(store.set("gems", "3"));
      EXPECT_EQ(store.get("coins"), "150") << "the value of record is the one set";
      EXPECT_FALSE(store.has("gone"));
      EXPECT_EQ(store.get("gems"), "3");
      EXPECT_EQ(store.unwrittenCount(), 3u);
      EXPECT_FALSE(store.flush());
      EXPECT_EQ(env.logCount("KeyValueStore: cannot store coins (database or disk is full); kept in memory and "
                             "written again at the next write"),
                1);
      EXPECT_EQ(env.logCount("KeyValueStore: cannot remove gone (database or disk is full)"), 1);
      EXPECT_EQ(env.logCount("KeyValueStore: cannot write the 3 values held in memory (database or disk is full)"), 1);
      // With room again the next write takes every held value with it.
      disk.makeRoom();
      // The three held changes and hearts itself go out together, hence the 4 in the log line.
      EXPECT_TRUE(store.set("hearts", "5"));
      EXPECT_EQ(store.unwrittenCount(), 0u);
      EXPECT_EQ(env.logCount("KeyValueStore: the 4 values held in memory after failed writes are written"), 1);
      // A value still held when the store closes on a full disk is said to be lost.
      disk.fill();
      // The store goes out of scope with the disk still full, so this value is lost and the next
      // store does not have it.
      EXPECT_FALSE(store.set("late", "1"));
    }
    EXPECT_EQ(env.logCount("KeyValueStore: 1 values could not be written before " + path + " closed"), 1);
    disk.makeRoom();
    KeyValueStore again(path);
    EXPECT_EQ(again.get("coins"), "150");
    EXPECT_FALSE(again.has("gone"));
    EXPECT_EQ(again.get("gems"), "3");
    EXPECT_EQ(again.get("hearts"), "5");
    EXPECT_FALSE(again.has("late"));
    // A flush writes what a failed write left.
    disk.fill();
    EXPECT_FALSE(again.set("late", "2"));
    disk.makeRoom();
    // Writes the held value without a new set; the store opened at the end finds it in the file.
    EXPECT_TRUE(again.flush());
    EXPECT_EQ(again.unwrittenCount(), 0u);
    return tw::Failures{};
  });
  EXPECT_TRUE(failures.empty());
  KeyValueStore last(path);
  EXPECT_EQ(last.get("late"), "2");
}

TEST_F(KeyValueStoreTest, ABatchIsReadAtOnceAndReachesTheFileWhenTheOutermostEnds) {
  KeyValueStore& store = KeyValueStore::instance();
  ASSERT_TRUE(store.set("claim", "owed"));
  ASSERT_TRUE(store.set("coins", "100"));
  // What the file holds, read through a connection of its own.
  auto onDisk = [&](const char* key) {
    sqlite3* db = nullptr;
    // Stands for a missing row or a file that cannot be opened, so neither is mistaken for an
    // empty value.
    std::string value = "(absent)";
    if (sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "SELECT value FROM data WHERE key = ?", -1, &st, nullptr);
      sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return value;
  };
  {
    KeyValueStore::Batch outer(store);
    EXPECT_TRUE(store.set("coins", "150"));
    {
      KeyValueStore::Batch inner(store);
      EXPECT_TRUE(store.remove("claim"));
      EXPECT_TRUE(inner.end());
      EXPECT_TRUE(inner.end()) << "a second end does nothing";
    }
    EXPECT_EQ(store.get("coins"), "150");
    EXPECT_FALSE(store.has("claim"));
    // One changed value and one removal wait; memory already answers with both while the file
    // keeps the old state.
    EXPECT_EQ(store.unwrittenCount(), 2u);
    EXPECT_FALSE(store.flush()) << "a flush leaves the open batch to its end";
    EXPECT_EQ(onDisk("coins"), "100") << "neither the inner end nor a flush writes";
    EXPECT_EQ(onDisk("claim"), "owed");
  }
  EXPECT_EQ(store.unwrittenCount(), 0u);
  EXPECT_EQ(onDisk("coins"), "150");
  EXPECT_EQ(onDisk("claim"), "(absent)");

  // A batch the disk cannot take is held and written with the next write, as a failed set is.
  KeyValueStore::resetInstance();
  const tw::Failures failures = tw::onSimulatedFullDisk(env.writablePath(), [&](tw::SmallDisk& disk) -> tw::Failures {
    KeyValueStore small(dbPath());
    disk.fill();
    {
      KeyValueStore::Batch batch(small);
      small.set("coins", "175");
      small.set("gems", "2");
      // The batch is over although it failed; its destructor adds nothing, so the log line appears
      // once.
      EXPECT_FALSE(batch.end());
    }
    EXPECT_EQ(env.logCount("KeyValueStore: cannot write the 2 values of a batch (database or disk is full); kept in "
                           "memory and written again at the next write"),
              1);
    EXPECT_EQ(small.get("coins"), "175");
    disk.makeRoom();
    EXPECT_TRUE(small.set("hearts", "5"));
    EXPECT_EQ(small.unwrittenCount(), 0u);
    return tw::Failures{};
  });
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(onDisk("gems"), "2");
}

// A writer is killed inside a batch, between its two writes: the batch leaves nothing, and every
// batch before it is whole. Each batch credits a count and clears the claim it pays, as a reward
// that must be paid once does.
TEST_F(KeyValueStoreTest, AWriterKilledInsideABatchLeavesNoneOfIt) {
  const std::string path = dbPath();
  auto key = [](const char* name, int i) { return name + std::to_string(i); };
  // Killed in the first batch, after one whole batch and after six.
  for (int killAt : {0, 1, 6}) {
    SCOPED_TRACE("killed in batch " + std::to_string(killAt));
    std::filesystem::remove(path);
    // No store is open in the parent at this point, since an SQLite connection must not be carried
    // across a fork.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      KeyValueStore store(path);
      for (int i = 0;; ++i) {
        // Set outside the batch, so it reaches the file on its own and has to survive the kill.
        store.set(key("claim", i), "owed");
        // Ends with each pass of the loop, which writes paid and the removal of claim as one.
        KeyValueStore::Batch together(store);
        store.set(key("paid", i), "yes");
        // SIGKILL runs no destructors, so the open batch is never ended; paid has been set and
        // claim not yet removed.
        if (i == killAt) ::raise(SIGKILL);
        store.remove(key("claim", i));
      }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    KeyValueStore store(path);
    // With killAt 6, batches 0 to 5 are paid with no claim left, while claim6 is still owed and
    // paid6 is absent.
    for (int i = 0; i < killAt; ++i) {
      EXPECT_TRUE(store.has(key("paid", i))) << i;
      EXPECT_FALSE(store.has(key("claim", i))) << i;
    }
    EXPECT_FALSE(store.has(key("paid", killAt))) << "the batch cut short left its first write";
    EXPECT_EQ(store.get(key("claim", killAt)), "owed");
  }
  EXPECT_EQ(env.logLines().size(), 0u);
}

TEST_F(KeyValueStoreTest, ASecondDamagedFileNeverReplacesTheFirstKeptOne) {
  const std::string path = dbPath();
  // Neither text is a database, so each store sets the file aside; the second finds broken-1 taken
  // and uses broken-2.
  writeFile(path, std::string(3000, 'x'));
  { KeyValueStore first(path); }
  writeFile(path, std::string(3000, 'y'));
  { KeyValueStore second(path); }
  EXPECT_EQ(readFile(path + ".broken-1"), std::string(3000, 'x'));
  EXPECT_EQ(readFile(path + ".broken-2"), std::string(3000, 'y'));
}

// Reads one acknowledged index from the pipe within the time limit; false at end or time-out.
bool readAck(int fd, int timeoutMs, std::uint32_t& out) {
  // A time limit of 0 takes only what is already in the pipe. Once the writer is dead and the pipe
  // is drained, read returns 0 bytes, which ends the caller's loop.
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  return ::read(fd, &out, sizeof out) == static_cast<ssize_t>(sizeof out);
}

// A writer process is killed at a random point; every set it acknowledged is in the store.
TEST_F(KeyValueStoreTest, EveryAcknowledgedSetSurvivesAKill) {
  const std::string path = dbPath();
  std::random_device seedSource;
  // Drawn anew for each run and put in the trace, so a failing run's kill points can be repeated.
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
        // The order is the point: an index is written to the pipe only after its set returned
        // true. Exit codes 2 and 3 mark a failed set and a failed pipe write, and the parent then
        // sees a normal exit instead of a signal.
        if (!store.set("key" + std::to_string(i), "value" + std::to_string(i))) ::_exit(2);
        if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
      }
    }
    ::close(fds[1]);
    // Filled until killAfter indexes have come or none arrives for 20 s. The writer runs on
    // meanwhile, so more may follow after the kill.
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
    // If 40 was the last acknowledged, 41 may be stored already, so the next round starts at 42.
    next = acked.back() + 2;  // past a set that may have landed without its acknowledgement
  }
  EXPECT_EQ(env.logLines().size(), 0u) << "a killed writer never leaves a damaged file";
}

}  // namespace
