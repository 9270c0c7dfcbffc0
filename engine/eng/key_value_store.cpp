#include "eng/key_value_store.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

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
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) s = nullptr;
  }
  ~Statement() { sqlite3_finalize(s); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return s != nullptr; }
};

std::string columnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// One column of a table as PRAGMA table_info gives it.
struct Column {
  std::string name;
  std::string type;
  bool notNull;
  int key;
};

std::vector<Column> columnsOf(sqlite3* db, const char* table) {
  std::vector<Column> out;
  Statement info(db, std::string("PRAGMA table_info(") + table + ")");
  while (info && sqlite3_step(info.s) == SQLITE_ROW)
    out.push_back({lower(columnText(info.s, 1)), lower(columnText(info.s, 2)), sqlite3_column_int(info.s, 3) != 0,
                   sqlite3_column_int(info.s, 5)});
  return out;
}

// What the database holds under the name "data".
enum class Shape { None, Store, Other, Unreadable };

Shape dataShape(sqlite3* db) {
  Statement kind(db, "SELECT type FROM sqlite_master WHERE lower(name) = 'data'");
  if (!kind) return Shape::Unreadable;
  const int rc = sqlite3_step(kind.s);
  if (rc == SQLITE_DONE) return Shape::None;
  if (rc != SQLITE_ROW) return Shape::Unreadable;
  if (columnText(kind.s, 0) != "table") return Shape::Other;
  const std::vector<Column> c = columnsOf(db, "data");
  const bool store = c.size() == 2 && c[0].name == "key" && c[0].type == "text" && c[0].key == 1 &&
                     c[1].name == "value" && c[1].type == "text" && c[1].notNull && c[1].key == 0;
  return store ? Shape::Store : Shape::Other;
}

std::string quotedName(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// A path as the file name of an SQLite URI.
std::string uriPath(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7F) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The rows of "data" that can still be read from a damaged or foreign database: its "key" and
// "value" columns, or its first two. Rows are read in rowid order; where a page cannot be read the
// reading starts again at the first rowid past it from which it works, so that one bad page costs
// only the rows on it.
std::map<std::string, std::string> readableRows(sqlite3* db) {
  std::map<std::string, std::string> rows;
  const std::vector<Column> columns = columnsOf(db, "data");
  std::string key;
  std::string value;
  for (const Column& c : columns) {
    if (c.name == "key") key = c.name;
    if (c.name == "value") value = c.name;
  }
  if (key.empty() && columns.size() >= 2) key = columns[0].name;
  if (value.empty() && columns.size() >= 2) value = columns[key == columns[0].name ? 1 : 0].name;
  if (key.empty() || value.empty()) return rows;
  const std::string select = "CAST(" + quotedName(key) + " AS TEXT), CAST(" + quotedName(value) + " AS TEXT) FROM data";
  auto take = [&rows](sqlite3_stmt* s, int first) {
    if (sqlite3_column_type(s, first) == SQLITE_NULL) return;
    rows[columnText(s, first)] = columnText(s, first + 1);
  };

  Statement kind(db, "SELECT type FROM sqlite_master WHERE lower(name) = 'data'");
  const bool table = kind && sqlite3_step(kind.s) == SQLITE_ROW && columnText(kind.s, 0) == "table";
  Statement byRowid(db, table ? "SELECT rowid, " + select + " WHERE rowid >= ?1 ORDER BY rowid" : std::string());
  if (!byRowid) {
    // No rowid (a view, a table without one): one pass, up to the first page that fails.
    Statement all(db, "SELECT " + select);
    while (all && sqlite3_step(all.s) == SQLITE_ROW) take(all.s, 0);
    return rows;
  }
  using Rowid = sqlite3_int64;
  // Rowids mapped in order onto unsigned numbers, so that no step past one overflows.
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  auto rowidAt = [](std::uint64_t n) { return static_cast<Rowid>(n ^ kSign); };
  // Whether reading works from the first rowid at or past n (a row or the end comes back).
  auto readsFrom = [&](std::uint64_t n) {
    sqlite3_reset(byRowid.s);
    sqlite3_bind_int64(byRowid.s, 1, rowidAt(n));
    const int rc = sqlite3_step(byRowid.s);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
  };
  constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t from = 0;  // the next rowid to read, mapped
  for (;;) {
    sqlite3_reset(byRowid.s);
    sqlite3_bind_int64(byRowid.s, 1, rowidAt(from));
    int rc;
    while ((rc = sqlite3_step(byRowid.s)) == SQLITE_ROW) {
      take(byRowid.s, 1);
      const std::uint64_t read = static_cast<std::uint64_t>(sqlite3_column_int64(byRowid.s, 0)) ^ kSign;
      if (read == kLast) return rows;
      from = read + 1;
    }
    if (rc == SQLITE_DONE) break;
    // Reading fails at `from`: the smallest step past it from which reading works again, found by
    // doubling the step until it does, then halving between the last two.
    std::uint64_t bad = 0;
    std::uint64_t good = 1;
    while (good <= kLast - from && !readsFrom(from + good)) {
      bad = good;
      if (good > (kLast - from) / 2) return rows;
      good *= 2;
    }
    if (good > kLast - from) return rows;
    while (good - bad > 1) {
      const std::uint64_t middle = bad + (good - bad) / 2;
      (readsFrom(from + middle) ? good : bad) = middle;
    }
    from += good;
  }
  return rows;
}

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
  // Only a file that was moved aside may be replaced by a fresh one; one that stays in place is
  // left alone and the store keeps its values in memory. A locked or read-only file is healthy
  // and stays; one that is not a database, is damaged, cannot be opened at all, is no regular
  // file (a folder, a FIFO) or holds a "data" table of another shape is moved.
  std::error_code ec;
  const bool present = fs::exists(fs::symlink_status(path_, ec));
  const bool regular = fs::is_regular_file(fs::status(path_, ec));
  const char* why = present && !regular ? "it is not a regular file" : nullptr;
  Opened opened{SQLITE_OK, false};
  if (!why) {
    opened = open();
    if (opened.code == SQLITE_OK) return;
    const int primary = opened.code & 0xff;
    if (opened.otherShape)
      why = "its table has another shape";
    else if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN)
      why = "it cannot be opened or is damaged";
  }
  if (why) {
    if (std::optional<std::string> aside = moveAside()) {
      opened = open();
      if (opened.code == SQLITE_OK) {
        const std::size_t saved = regular ? salvage(*aside) : 0;
        log("KeyValueStore: %s is kept aside as %s because %s; %zu of its rows were saved into a fresh file",
            path_.c_str(), aside->c_str(), why, saved);
        return;
      }
      log("KeyValueStore: %s is kept aside as %s because %s", path_.c_str(), aside->c_str(), why);
    }
  }
  log("KeyValueStore: cannot open a database at %s (%s); values are kept in memory only", path_.c_str(),
      sqlite3_errstr(opened.code == SQLITE_OK ? SQLITE_CANTOPEN : opened.code));
}

KeyValueStore::~KeyValueStore() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t held = unwritten_.size();
    std::string why;
    if (!writeUnwritten(&why))
      log("KeyValueStore: %zu values could not be written before %s closed (%s)", held, path_.c_str(), why.c_str());
  }
  close();
}

void KeyValueStore::close() {
  for (sqlite3_stmt*& st : {std::ref(setStmt_), std::ref(getStmt_), std::ref(removeStmt_)}) {
    sqlite3_finalize(st);
    st = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  read_.clear();
}

KeyValueStore::Opened KeyValueStore::open() {
  close();
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  int code = sqlite3_open_v2(path_.c_str(), &db, flags, nullptr);
  if (code != SQLITE_OK) {
    sqlite3_close_v2(db);
    return {code, false};
  }
  sqlite3_busy_timeout(db, 2000);
  // The check comes before anything that writes, so that a damaged file is never changed in place:
  // not a database, or a broken page, fails here and the file is then kept aside.
  bool ok = false;
  {
    Statement check(db, "PRAGMA quick_check");
    code = check ? sqlite3_step(check.s) : sqlite3_errcode(db);
    ok = code == SQLITE_ROW && columnText(check.s, 0) == "ok";
    if (code == SQLITE_ROW && !ok) code = SQLITE_CORRUPT;
  }
  // A sound database whose "data" table is not the store's is kept aside too, before any write.
  bool otherShape = false;
  Shape shape = Shape::Unreadable;
  if (ok) {
    shape = dataShape(db);
    otherShape = shape == Shape::Other;
    ok = shape == Shape::None || shape == Shape::Store;
  }
  // Every set is on disk when it returns: a write-ahead log synced at each commit.
  if (ok) {
    Statement mode(db, "PRAGMA journal_mode=WAL");
    ok = mode && sqlite3_step(mode.s) == SQLITE_ROW && columnText(mode.s, 0) == "wal";
  }
  ok = ok && exec(db, "PRAGMA synchronous=FULL") &&
       (shape == Shape::Store || exec(db, "CREATE TABLE data(key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
  db_ = db;
  ok = ok && prepare("INSERT INTO data(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=?2", setStmt_) &&
       prepare("SELECT value FROM data WHERE key=?1", getStmt_) &&
       prepare("DELETE FROM data WHERE key=?1", removeStmt_);
  if (ok) return {SQLITE_OK, false};
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) code = db_ ? sqlite3_errcode(db_) : SQLITE_ERROR;
  if (code == SQLITE_OK) code = SQLITE_ERROR;
  close();
  return {code, otherShape};
}

bool KeyValueStore::prepare(const char* sql, sqlite3_stmt*& out) {
  return sqlite3_prepare_v2(db_, sql, -1, &out, nullptr) == SQLITE_OK && out;
}

std::optional<std::string> KeyValueStore::moveAside() {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path_, ec))) return std::nullopt;
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path_ + ".broken-" + std::to_string(n);
    if (!fs::exists(fs::symlink_status(aside, ec))) break;
  }
  fs::rename(path_, aside, ec);
  if (ec) {
    log("KeyValueStore: %s cannot be opened or is damaged and cannot be moved aside (%s); it is left as it is",
        path_.c_str(), ec.message().c_str());
    return std::nullopt;
  }
  // The log and index files belong to the kept file; a fresh database must not read them.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code sec;
    if (fs::exists(fs::symlink_status(path_ + suffix, sec))) fs::rename(path_ + suffix, aside + suffix, sec);
  }
  return aside;
}

std::size_t KeyValueStore::salvage(const std::string& aside) {
  // The kept file is only read. Without a log of its own it is opened as immutable, so that not
  // even an index file is made beside it.
  std::error_code ec;
  const bool hasLog = fs::exists(aside + "-wal", ec);
  const std::string uri = "file:" + uriPath(aside) + (hasLog ? "" : "?immutable=1");
  sqlite3* source = nullptr;
  std::map<std::string, std::string> rows;
  if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
    rows = readableRows(source);
  sqlite3_close_v2(source);
  if (rows.empty()) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [key, value] : rows) unwritten_[key] = std::move(value);
  std::string why;
  if (!writeUnwritten(&why))
    log("KeyValueStore: the %zu rows saved from %s cannot be written (%s); they are kept in memory", rows.size(),
        aside.c_str(), why.c_str());
  return rows.size();
}

bool KeyValueStore::writeOne(const std::string& key, const std::optional<std::string>& value) {
  sqlite3_stmt* statement = value ? setStmt_ : removeStmt_;
  Use use(statement);
  bindText(statement, 1, key);
  if (value) bindText(statement, 2, *value);
  return sqlite3_step(statement) == SQLITE_DONE;
}

bool KeyValueStore::writeUnwritten(std::string* why) {
  if (unwritten_.empty()) return true;
  if (!db_) {
    *why = "no database is open";
    return false;
  }
  bool ok;
  if (unwritten_.size() == 1) {
    ok = writeOne(unwritten_.begin()->first, unwritten_.begin()->second);
  } else {
    // All or nothing: a write cut short leaves the held values as they were.
    ok = exec(db_, "BEGIN IMMEDIATE");
    for (auto it = unwritten_.begin(); ok && it != unwritten_.end(); ++it) ok = writeOne(it->first, it->second);
    ok = ok && exec(db_, "COMMIT");
  }
  if (!ok) {
    *why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    return false;
  }
  // Stored: these are now the values of record that reads answer from memory.
  for (auto& [key, value] : unwritten_) read_.insert_or_assign(key, std::move(value));
  unwritten_.clear();
  return true;
}

bool KeyValueStore::holdUnwritten(const std::string& key, std::optional<std::string> value, const char* what) {
  unwritten_[key] = std::move(value);
  if (batches_ > 0) return true;
  const std::size_t held = unwritten_.size();
  std::string why;
  if (writeUnwritten(&why)) {
    if (held > 1) log("KeyValueStore: the %zu values held in memory after failed writes are written", held);
    return true;
  }
  log("KeyValueStore: cannot %s %s (%s); kept in memory and written again at the next write", what, key.c_str(),
      why.c_str());
  return false;
}

bool KeyValueStore::set(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  return holdUnwritten(key, value, "store");
}

std::string KeyValueStore::get(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::optional<std::string>* value = lookUp(key);
  return value && *value ? **value : std::string();
}

const std::optional<std::string>* KeyValueStore::lookUp(const std::string& key) const {
  if (auto held = unwritten_.find(key); held != unwritten_.end()) return &held->second;
  if (auto known = read_.find(key); known != read_.end()) return &known->second;
  if (!db_) return nullptr;
  Use use(getStmt_);
  bindText(use.s, 1, key);
  const int step = sqlite3_step(use.s);
  // A read that fails (a locked or damaged file) is not remembered: it is tried again next time.
  if (step == SQLITE_ROW) return &read_.emplace(key, columnText(use.s, 0)).first->second;
  if (step == SQLITE_DONE) return &read_.emplace(key, std::nullopt).first->second;
  return nullptr;
}

bool KeyValueStore::has(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::optional<std::string>* value = lookUp(key);
  return value && value->has_value();
}

bool KeyValueStore::remove(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  return holdUnwritten(key, std::nullopt, "remove");
}

bool KeyValueStore::flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (batches_ > 0) return false;
  const std::size_t held = unwritten_.size();
  std::string why;
  if (writeUnwritten(&why)) {
    if (held > 0) log("KeyValueStore: the %zu values held in memory after failed writes are written", held);
    return true;
  }
  log("KeyValueStore: cannot write the %zu values held in memory (%s)", held, why.c_str());
  return false;
}

KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(&store) {
  std::lock_guard<std::mutex> lock(store.mutex_);
  ++store.batches_;
}

bool KeyValueStore::Batch::end() {
  if (!store_) return true;
  const bool written = store_->endBatch();
  store_ = nullptr;
  return written;
}

bool KeyValueStore::endBatch() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (--batches_ > 0) return true;
  const std::size_t held = unwritten_.size();
  std::string why;
  if (writeUnwritten(&why)) return true;
  log("KeyValueStore: cannot write the %zu values of a batch (%s); kept in memory and written again at the next "
      "write",
      held, why.c_str());
  return false;
}

std::size_t KeyValueStore::unwrittenCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return unwritten_.size();
}

}  // namespace eng
