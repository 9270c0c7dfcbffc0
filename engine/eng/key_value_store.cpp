#include "eng/key_value_store.h"

#include <sqlite3.h>

#include <filesystem>

#include "eng/file_utils.h"
#include "eng/log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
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
  if (!g_store) g_store = std::make_unique<KeyValueStore>(FileUtils::instance().writablePath() + kFileName);
  return *g_store;
}

void KeyValueStore::resetInstance() { g_store.reset(); }

KeyValueStore::KeyValueStore(const std::string& path) : path_(path) {
  if (!open()) {
    moveAside("it cannot be opened or is damaged");
    if (!open()) log("KeyValueStore: cannot create a database at %s; values will not be kept", path_.c_str());
  }
}

KeyValueStore::~KeyValueStore() {
  if (db_) sqlite3_close_v2(db_);
}

bool KeyValueStore::open() {
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path_.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return false;
  }
  sqlite3_busy_timeout(db, 2000);
  bool ok = exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=FULL");
  if (ok) {
    // A damaged file fails here (not a database, or a broken page); it is then kept aside.
    Statement check(db, "PRAGMA quick_check");
    ok = check && sqlite3_step(check.s) == SQLITE_ROW &&
         std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0))) == "ok";
  }
  ok = ok && exec(db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
  if (!ok) {
    sqlite3_close_v2(db);
    return false;
  }
  db_ = db;
  return true;
}

void KeyValueStore::moveAside(const char* why) {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path_ + ".broken-" + std::to_string(n);
    if (!fs::exists(aside, ec)) break;
  }
  fs::rename(path_, aside, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);
  }
  log("KeyValueStore: %s is kept aside as %s because %s", path_.c_str(), aside.c_str(), why);
}

bool KeyValueStore::set(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return false;
  Statement st(db_, "INSERT INTO data(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=?2");
  if (!st) return false;
  sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  bool ok = sqlite3_step(st.s) == SQLITE_DONE;
  if (!ok) log("KeyValueStore: cannot store %s: %s", key.c_str(), sqlite3_errmsg(db_));
  return ok;
}

std::string KeyValueStore::get(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return {};
  Statement st(db_, "SELECT value FROM data WHERE key=?1");
  if (!st) return {};
  sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st.s) != SQLITE_ROW) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st.s, 0))) : std::string();
}

bool KeyValueStore::has(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return false;
  Statement st(db_, "SELECT 1 FROM data WHERE key=?1");
  if (!st) return false;
  sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return sqlite3_step(st.s) == SQLITE_ROW;
}

void KeyValueStore::remove(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return;
  Statement st(db_, "DELETE FROM data WHERE key=?1");
  if (!st) return;
  sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_step(st.s);
}

}  // namespace eng
