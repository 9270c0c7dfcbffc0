#include "eng/key_value_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <functional>

#include "eng/file_utils.h"
#include "eng/log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
std::mutex g_storeMutex;
std::unique_ptr<KeyValueStore> g_store;

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Finalises a statement when it goes out of scope.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
  }
  ~Statement() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
};
}  // namespace

KeyValueStore& KeyValueStore::instance() {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  if (!g_store) g_store = std::make_unique<KeyValueStore>(FileUtils::instance().writablePath() + kFileName);
  return *g_store;
}

void KeyValueStore::resetInstance() {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  g_store.reset();
}

KeyValueStore::KeyValueStore(const std::string& path) : path_(path), db_(nullptr) {
  int code = open();
  if (code == SQLITE_OK) return;
  // Only a file that was moved aside may be replaced by a fresh one; one that stays in place is
  // left alone and the store runs without a database. Only a file that is not a database, is
  // damaged or cannot be opened at all is moved; a locked or read-only one is healthy and stays.
  const int primary = code & 0xff;
  const bool unusable = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN;
  if (unusable && moveAside("it cannot be opened or is damaged") && open() == SQLITE_OK) return;
  log("KeyValueStore: cannot open a database at %s (%s); values will not be kept", path_.c_str(), sqlite3_errstr(code));
}

KeyValueStore::~KeyValueStore() { close(); }

void KeyValueStore::close() {
  for (sqlite3_stmt*& st : {std::ref(setStmt_), std::ref(getStmt_), std::ref(hasStmt_), std::ref(removeStmt_)}) {
    sqlite3_finalize(st);
    st = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int KeyValueStore::open() {
  close();
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  int code = sqlite3_open_v2(path_.c_str(), &db, flags, nullptr);
  if (code != SQLITE_OK) {
    sqlite3_close_v2(db);
    return code;
  }
  sqlite3_busy_timeout(db, 2000);
  // The check comes before anything that writes, so that a damaged file is never changed in place:
  // not a database, or a broken page, fails here and the file is then kept aside.
  bool ok = false;
  {
    Statement check(db, "PRAGMA quick_check");
    code = check ? sqlite3_step(check.s) : sqlite3_errcode(db);
    ok = code == SQLITE_ROW && sqlite3_column_text(check.s, 0) &&
         std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0))) == "ok";
    if (code == SQLITE_ROW && !ok) code = SQLITE_CORRUPT;
  }
  // Every set is on disk when it returns: a write-ahead log synced at each commit.
  if (ok) {
    Statement mode(db, "PRAGMA journal_mode=WAL");
    ok = mode && sqlite3_step(mode.s) == SQLITE_ROW && sqlite3_column_text(mode.s, 0) &&
         std::string(reinterpret_cast<const char*>(sqlite3_column_text(mode.s, 0))) == "wal";
  }
  ok = ok && exec(db, "PRAGMA synchronous=FULL") &&
       exec(db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
  db_ = db;
  ok = ok && prepare("INSERT INTO data(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=?2", setStmt_) &&
       prepare("SELECT value FROM data WHERE key=?1", getStmt_) &&
       prepare("SELECT 1 FROM data WHERE key=?1", hasStmt_) && prepare("DELETE FROM data WHERE key=?1", removeStmt_);
  if (ok) return SQLITE_OK;
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) code = db_ ? sqlite3_errcode(db_) : SQLITE_ERROR;
  if (code == SQLITE_OK) code = SQLITE_ERROR;
  close();
  return code;
}

bool KeyValueStore::prepare(const char* sql, sqlite3_stmt*& out) {
  return sqlite3_prepare_v2(db_, sql, -1, &out, nullptr) == SQLITE_OK && out;
}

bool KeyValueStore::moveAside(const char* why) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path_, ec))) return false;
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path_ + ".broken-" + std::to_string(n);
    if (!fs::exists(fs::symlink_status(aside, ec))) break;
  }
  fs::rename(path_, aside, ec);
  if (ec) {
    log("KeyValueStore: %s cannot be opened or is damaged and cannot be moved aside (%s); it is left as it is",
        path_.c_str(), ec.message().c_str());
    return false;
  }
  // The log and index files belong to the kept file; a fresh database must not read them.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code sec;
    if (fs::exists(fs::symlink_status(path_ + suffix, sec))) fs::rename(path_ + suffix, aside + suffix, sec);
  }
  log("KeyValueStore: %s is kept aside as %s because %s", path_.c_str(), aside.c_str(), why);
  return true;
}

namespace {
// Resets a cached statement when the call is done with it.
struct Use {
  sqlite3_stmt* s;
  explicit Use(sqlite3_stmt* st) : s(st) {}
  ~Use() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
};

void bindText(sqlite3_stmt* s, int index, const std::string& text) {
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}
}  // namespace

bool KeyValueStore::set(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return false;
  Use use(setStmt_);
  bindText(use.s, 1, key);
  bindText(use.s, 2, value);
  bool ok = sqlite3_step(use.s) == SQLITE_DONE;
  if (!ok) log("KeyValueStore: cannot store %s: %s", key.c_str(), sqlite3_errmsg(db_));
  return ok;
}

std::string KeyValueStore::get(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return {};
  Use use(getStmt_);
  bindText(use.s, 1, key);
  if (sqlite3_step(use.s) != SQLITE_ROW) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.s, 0));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(use.s, 0))) : std::string();
}

bool KeyValueStore::has(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return false;
  Use use(hasStmt_);
  bindText(use.s, 1, key);
  return sqlite3_step(use.s) == SQLITE_ROW;
}

void KeyValueStore::remove(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return;
  Use use(removeStmt_);
  bindText(use.s, 1, key);
  if (sqlite3_step(use.s) != SQLITE_DONE) log("KeyValueStore: cannot remove %s: %s", key.c_str(), sqlite3_errmsg(db_));
}

}  // namespace eng
