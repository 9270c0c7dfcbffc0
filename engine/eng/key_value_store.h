// Durable text values by key, in an SQLite database in the writable folder.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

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

  // Opens (or creates) the database at path; nothing is ever overwritten in place. A file that is
  // damaged, is not a database, cannot be opened, is no regular file or whose table has another
  // shape is moved aside (".broken-<n>") and a fresh database is made; the rows that can still be
  // read from the kept file are saved into the fresh one, and one log line says how many. When
  // nothing can be opened the store keeps its values in memory only (sets report failure).
  explicit KeyValueStore(const std::string& path);
  // Writes what is still unwritten, then closes.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Stores value under key. The value is the one of record at once (get reads it back); true when
  // it is durable on disk. A write that fails (a full disk) keeps the value in memory with a log
  // line; every value held so is written again at the next set, remove or flush. While a batch is
  // open the value waits for the batch's end, and the set is true.
  bool set(const std::string& key, const std::string& value);
  // Value under key, or the empty text when absent. Each key is read from the file once; later
  // reads answer from memory, which takes a written value only once it is stored.
  std::string get(const std::string& key) const;
  bool has(const std::string& key) const;
  // Removes key; a removal that cannot be written is held like a set.
  bool remove(const std::string& key);
  // Writes every value held in memory; true when none is left unwritten. While a batch is open it
  // writes nothing (the batch's end will) and is false.
  bool flush();
  // Values (and removals) held in memory: those of an open batch, and those whose write failed.
  std::size_t unwrittenCount() const;

  // Sets and removals made while a batch is open reach the file together when it ends, in one
  // transaction: a process that ends before then leaves none of them written, one that ends after
  // leaves all. Reads see them at once. Batches nest (the outermost end writes), and a write made
  // meanwhile from another thread joins the batch. A batch lives in one scope and ends before its
  // store closes.
  class Batch {
   public:
    explicit Batch(KeyValueStore& store = KeyValueStore::instance());
    ~Batch() { end(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Ends the batch now; true when nothing is left unwritten. A write that fails is held and
    // logged as a failed set is. Later calls do nothing and say true.
    bool end();

   private:
    KeyValueStore* store_;
  };
  // True while the database is open.
  bool isOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  // How an open went: SQLITE_OK when open and checked, else an SQLite result code; otherShape
  // when the file is a sound database whose "data" table is not the store's.
  struct Opened {
    int code;
    bool otherShape;
  };
  Opened open();
  void close();
  bool prepare(const char* sql, sqlite3_stmt*& out);
  // Renames the file (and its log and index files) to the first free ".broken-<n>"; the new
  // name, or nothing (with a log line) when it cannot be moved.
  std::optional<std::string> moveAside();
  // Copies the readable rows of the kept file at aside into the fresh database; their count.
  std::size_t salvage(const std::string& aside);
  // Writes unwritten_ in one transaction (mutex_ held); true when it is empty afterwards.
  bool writeUnwritten(std::string* why);
  // One statement on the open database (mutex_ held): value stores, nothing removes.
  bool writeOne(const std::string& key, const std::optional<std::string>& value);
  // Key's value of record (no value: absent), or null when it cannot be read (mutex_ held).
  const std::optional<std::string>* lookUp(const std::string& key) const;
  // Keeps key's value of record in memory after a failed write and says so (mutex_ held).
  bool holdUnwritten(const std::string& key, std::optional<std::string> value, const char* what);

  // Ends one batch; the outermost writes what is held (Batch::end).
  bool endBatch();

  std::string path_;
  sqlite3* db_;
  // Batches open (mutex_): while any is, writes are only held.
  int batches_ = 0;
  // Statements prepared once per open; used under mutex_.
  sqlite3_stmt* setStmt_ = nullptr;
  sqlite3_stmt* getStmt_ = nullptr;
  sqlite3_stmt* removeStmt_ = nullptr;
  // Values whose write failed, by key (no value: removed); read before the database.
  std::map<std::string, std::optional<std::string>> unwritten_;
  // Values read from or stored in the open database, by key (no value: absent).
  mutable std::unordered_map<std::string, std::optional<std::string>> read_;
  mutable std::mutex mutex_;
};

}  // namespace eng
