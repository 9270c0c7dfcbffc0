// Backup files of the players, one per user id, in a folder of their own.
#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace gameserver {

class BackupStore {
 public:
  // Uses folder (made when missing); throws std::runtime_error when it cannot be made.
  explicit BackupStore(std::string folder);

  // Replaces the backup of userId whole (written aside, then renamed); false when it could not
  // be written or the user id is empty.
  bool put(const std::string& userId, const std::string& bytes);
  // The backup of userId, or nothing when there is none.
  std::optional<std::string> get(const std::string& userId) const;
  // The file that holds the backup of userId: every byte of the id outside [A-Za-z0-9_-] is
  // written as "%XX", so no id can name a file outside the folder.
  std::string pathOf(const std::string& userId) const;

 private:
  std::string folder_;
  mutable std::mutex mutex_;
  unsigned long writes_;
};

}  // namespace gameserver
