// Durable text values by key, in an SQLite database in the writable folder.
#pragma once

#include <memory>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class KeyValueStore {
 public:
  // The store in the writable folder (opened on first use).
  static KeyValueStore& instance();
  // Closes the store (test kit, shutdown).
  static void resetInstance();
  // File name of the database in the writable folder.
  static constexpr const char* kFileName = "UserDefault.sqlite";

  // Opens (or creates) the database at path. A file that cannot be opened or is damaged is moved
  // aside (".broken-<n>") with a log line and a fresh database is made; nothing is overwritten in
  // place. When it cannot be moved the store stays closed (gets read "", sets fail).
  explicit KeyValueStore(const std::string& path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Stores value under key; durable on disk when it returns. False when the write failed.
  bool set(const std::string& key, const std::string& value);
  // Value under key, or the empty text when absent.
  std::string get(const std::string& key) const;
  bool has(const std::string& key) const;
  void remove(const std::string& key);
  // True while the database is open.
  bool isOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  // Opens path_; an SQLite result code (SQLITE_OK when open and checked).
  int open();
  void close();
  bool prepare(const char* sql, sqlite3_stmt*& out);
  bool moveAside(const char* why);

  std::string path_;
  sqlite3* db_;
  // Statements prepared once per open; used under mutex_.
  sqlite3_stmt* setStmt_ = nullptr;
  sqlite3_stmt* getStmt_ = nullptr;
  sqlite3_stmt* hasStmt_ = nullptr;
  sqlite3_stmt* removeStmt_ = nullptr;
  mutable std::mutex mutex_;
};

}  // namespace eng
