// The stand-in server's record: every request received and the purchase reports, in one SQLite
// file. Safe from any thread (one connection, one lock, WAL journal).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace gameserver {

// One request as it reached the server.
struct RecordedRequest {
  std::int64_t seq = 0;
  std::string method;
  // The request target as sent (path and query, still percent-encoded).
  std::string target;
  // Header lines "Name: value", one per line, each ending in "\n".
  std::string headers;
  std::string body;
  // Status the server answered with.
  int status = 0;
};

// One purchase report, kept once per order id.
struct PurchaseReport {
  std::string orderId;
  std::string userId;
  std::string item;
  std::string platform;
  std::string price;
  // Number of reports received for this order id (the first one is kept).
  int reports = 0;
};

class RequestLog {
 public:
  // Opens or creates the database at path; throws std::runtime_error when it cannot. The requests
  // it keeps stay within limitBytes (method, target, header lines and body counted): past it the
  // oldest go, and a request bigger than the whole limit is kept without its body.
  explicit RequestLog(const std::string& path, std::int64_t limitBytes = std::int64_t{256} << 20);
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  // Stores one request; returns its sequence number (1, 2, ... in order of arrival).
  std::int64_t record(const RecordedRequest& request);
  // Keeps the first report of an order id; true when this one was the first.
  bool recordPurchase(const PurchaseReport& report);

  // Every request stored, in order of arrival.
  std::vector<RecordedRequest> requests() const;
  std::int64_t requestCount() const;
  // Bytes of the requests kept, as counted against the limit.
  std::int64_t requestBytes() const;
  // Every purchase kept, by order id.
  std::vector<PurchaseReport> purchases() const;

 private:
  void exec(const char* sql);
  sqlite3_stmt* prepare(const char* sql) const;
  // Drops the oldest requests until the record is back under nine tenths of its limit.
  void trim();

  std::int64_t limit_;
  std::int64_t bytes_;

  sqlite3* db_;
  sqlite3_stmt* insertRequest_;
  sqlite3_stmt* insertPurchase_;
  sqlite3_stmt* countPurchase_;
  mutable std::mutex mutex_;
};

}  // namespace gameserver
