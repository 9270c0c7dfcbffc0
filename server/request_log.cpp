/*
 * Records requests and purchase reports in a SQLite database that lasts across runs. record()
 * stores a request and adds its size to bytes_; when the total passes the limit, trim() deletes
 * the oldest rows. recordPurchase() keeps one row per order, and these are not trimmed. The public
 * methods hold mutex_ because they share the connection, the prepared statements and bytes_;
 * trim() takes no lock and relies on record() holding it.
 */
#include "request_log.h"

#include <sqlite3.h>

#include <stdexcept>

namespace gameserver {

namespace {

std::string column(sqlite3_stmt* stmt, int i) {
  // The blob is asked for before its size, the order SQLite recommends, and copied because the
  // pointer does not outlast the next step. An empty blob comes back as null.
  const void* data = sqlite3_column_blob(stmt, i);
  int size = sqlite3_column_bytes(stmt, i);
  return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

void bind(sqlite3_stmt* stmt, int i, const std::string& text) {
  sqlite3_bind_text(stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Resets a statement when the scope ends, whatever the outcome.
struct StatementUse {
  sqlite3_stmt* stmt;
  ~StatementUse() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

// Bytes of one stored request as the limit counts them, in SQL.
constexpr const char* kStoredSize =
    "length(CAST(method AS BLOB)) + length(CAST(target AS BLOB)) + length(CAST(headers AS BLOB)) + length(body)";

}  // namespace

RequestLog::RequestLog(const std::string& path, std::int64_t limitBytes)
    : limit_(limitBytes),
      bytes_(0),
      db_(nullptr),
      insertRequest_(nullptr),
      insertPurchase_(nullptr),
      countPurchase_(nullptr) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle, which holds the message and has to be closed.
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + path + ": " + why);
  }
  // The destructor does not run when the constructor throws, so the catch below frees the handles;
  // those still null are ignored.
  try {
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    exec(
        "CREATE TABLE IF NOT EXISTS requests (seq INTEGER PRIMARY KEY AUTOINCREMENT, received_at TEXT NOT NULL "
        "DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')), method TEXT NOT NULL, target TEXT NOT NULL, headers TEXT "
        "NOT NULL, body BLOB NOT NULL, status INTEGER NOT NULL)");
    exec(
        "CREATE TABLE IF NOT EXISTS purchases (order_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, item TEXT NOT "
        "NULL, platform TEXT NOT NULL, price TEXT NOT NULL, reports INTEGER NOT NULL DEFAULT 1, received_at TEXT NOT "
        "NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')))");
    // The tables are made first, since preparing a statement checks that they exist.
    insertRequest_ = prepare("INSERT INTO requests (method, target, headers, body, status) VALUES (?, ?, ?, ?, ?)");
    // A repeated order only raises reports; the other columns keep what the first report said.
    insertPurchase_ = prepare(
        "INSERT INTO purchases (order_id, user_id, item, platform, price) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT(order_id) DO UPDATE SET reports = reports + 1");
    countPurchase_ = prepare("SELECT reports FROM purchases WHERE order_id = ?");
    // Counts what earlier runs left, or 0 for an empty table. The size casts text to BLOB because
    // length() of text counts characters, while record() adds bytes: é is 1 character but 2 bytes
    // in UTF-8.
    sqlite3_stmt* total = prepare((std::string("SELECT COALESCE(SUM(") + kStoredSize + "), 0) FROM requests").c_str());
    if (sqlite3_step(total) == SQLITE_ROW) bytes_ = sqlite3_column_int64(total, 0);
    sqlite3_finalize(total);
  } catch (...) {
    sqlite3_finalize(insertRequest_);
    sqlite3_finalize(insertPurchase_);
    sqlite3_finalize(countPurchase_);
    sqlite3_close(db_);
    throw;
  }
}

RequestLog::~RequestLog() {
  sqlite3_finalize(insertRequest_);
  sqlite3_finalize(insertPurchase_);
  sqlite3_finalize(countPurchase_);
  sqlite3_close(db_);
}

void RequestLog::exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string why = error ? error : "unknown error";
    // SQLite allocates the message, so it is copied first and then freed.
    sqlite3_free(error);
    throw std::runtime_error(why);
  }
}

sqlite3_stmt* RequestLog::prepare(const char* sql) const {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  return stmt;
}

std::int64_t RequestLog::record(const RecordedRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto lineBytes =
      static_cast<std::int64_t>(request.method.size() + request.target.size() + request.headers.size());
  std::string body = request.body;
  // A request larger than the whole limit keeps its method, target and headers but not its body.
  // With a limit of 1000, 100 bytes of those and a body of 950 make 1050, so a note naming the 950
  // bytes is stored instead.
  if (lineBytes + static_cast<std::int64_t>(body.size()) > limit_)
    body = "(" + std::to_string(request.body.size()) + " bytes over the record's limit not kept)";
  std::int64_t seq = 0;
  {
    StatementUse use{insertRequest_};
    bind(insertRequest_, 1, request.method);
    bind(insertRequest_, 2, request.target);
    bind(insertRequest_, 3, request.headers);
    sqlite3_bind_blob(insertRequest_, 4, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insertRequest_, 5, request.status);
    if (sqlite3_step(insertRequest_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    seq = sqlite3_last_insert_rowid(db_);
  }
  // Counts the body as stored, so a replaced one adds only the length of its note.
  bytes_ += lineBytes + static_cast<std::int64_t>(body.size());
  if (bytes_ > limit_) trim();
  return seq;
}

// Goes down to nine tenths of the limit, so that not every later record has to trim again. With a
// limit of 1000 and 1050 bytes held, the target is 900: oldest rows of 100 and 80 leave 870, and
// the loop stops after the second. One call removes at most 1024 rows; a later record goes on from
// there.
void RequestLog::trim() {
  const std::int64_t target = limit_ / 10 * 9;
  sqlite3_stmt* oldest =
      prepare((std::string("SELECT seq, ") + kStoredSize + " FROM requests ORDER BY seq LIMIT 1024").c_str());
  std::int64_t last = 0;
  std::int64_t dropped = 0;
  while (bytes_ - dropped > target && sqlite3_step(oldest) == SQLITE_ROW) {
    last = sqlite3_column_int64(oldest, 0);
    dropped += sqlite3_column_int64(oldest, 1);
  }
  sqlite3_finalize(oldest);
  // Row numbers start at 1, so 0 means no row was read.
  if (last == 0) return;
  sqlite3_stmt* drop = prepare("DELETE FROM requests WHERE seq <= ?");
  sqlite3_bind_int64(drop, 1, last);
  const int rc = sqlite3_step(drop);
  sqlite3_finalize(drop);
  if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  // Lowered only once the delete has succeeded, to stay in step with the table.
  bytes_ -= dropped;
}

std::int64_t RequestLog::requestBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

bool RequestLog::recordPurchase(const PurchaseReport& report) {
  std::lock_guard<std::mutex> lock(mutex_);
  {
    StatementUse use{insertPurchase_};
    bind(insertPurchase_, 1, report.orderId);
    bind(insertPurchase_, 2, report.userId);
    bind(insertPurchase_, 3, report.item);
    bind(insertPurchase_, 4, report.platform);
    bind(insertPurchase_, 5, report.price);
    if (sqlite3_step(insertPurchase_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  StatementUse use{countPurchase_};
  bind(countPurchase_, 1, report.orderId);
  if (sqlite3_step(countPurchase_) != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db_));
  // A count of 1 means this was the first report of the order, in this run or an earlier one.
  return sqlite3_column_int(countPurchase_, 0) == 1;
}

std::vector<RecordedRequest> RequestLog::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_stmt* stmt = prepare("SELECT seq, method, target, headers, body, status FROM requests ORDER BY seq");
  std::vector<RecordedRequest> out;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    // The values are placed by position, so the SELECT list and the struct's members have to keep
    // the same order.
    out.push_back({sqlite3_column_int64(stmt, 0), column(stmt, 1), column(stmt, 2), column(stmt, 3), column(stmt, 4),
                   sqlite3_column_int(stmt, 5)});
  }
  sqlite3_finalize(stmt);
  return out;
}

// Counts the rows still held; trimmed requests are no longer included.
std::int64_t RequestLog::requestCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_stmt* stmt = prepare("SELECT COUNT(*) FROM requests");
  std::int64_t n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  sqlite3_finalize(stmt);
  return n;
}

// Orders are sorted as text, so order-10 comes before order-2.
std::vector<PurchaseReport> RequestLog::purchases() const {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_stmt* stmt =
      prepare("SELECT order_id, user_id, item, platform, price, reports FROM purchases ORDER BY order_id");
  std::vector<PurchaseReport> out;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    out.push_back({column(stmt, 0), column(stmt, 1), column(stmt, 2), column(stmt, 3), column(stmt, 4),
                   sqlite3_column_int(stmt, 5)});
  }
  sqlite3_finalize(stmt);
  return out;
}

}  // namespace gameserver
