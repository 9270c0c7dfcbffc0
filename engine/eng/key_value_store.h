// Durable text values by key, in an SQLite database in the writable folder.
#pragma once

#include <memory>
#include <mutex>
#include <string>

struct sqlite3;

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
  // aside (".broken-<n>") with a log line and a fresh database is made; nothing is overwritten in place.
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
  bool open();
  void moveAside(const char* why);

  std::string path_;
  sqlite3* db_ = nullptr;
  mutable std::mutex mutex_;
};

}  // namespace eng
