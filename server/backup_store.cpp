/*
 * Keeps one file per player: put() writes the bytes to a temporary file in the same folder and
 * renames it over the old backup, and get() reads the whole file back. Both find the file through
 * pathOf() and hold the same mutex, so within one store a read does not overlap a write.
 */
#include "backup_store.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace gameserver {

BackupStore::BackupStore(std::string folder) : folder_(std::move(folder)), writes_(0) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (!std::filesystem::is_directory(folder_)) throw std::runtime_error("cannot make backup folder " + folder_);
  if (folder_.empty() || folder_.back() != '/') folder_ += '/';
}

std::string BackupStore::pathOf(const std::string& userId) const {
  static const char kHex[] = "0123456789ABCDEF";
  std::string name;
  // Bytes are taken unsigned so that c >> 4 stays within 0 to 15. The percent sign is encoded too,
  // so two ids never share a name: a@b gives a%40b.dat.
  for (unsigned char c : userId) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (plain) {
      name += static_cast<char>(c);
    } else {
      name += '%';
      name += kHex[c >> 4];
      name += kHex[c & 15];
    }
  }
  return folder_ + name + ".dat";
}

bool BackupStore::put(const std::string& userId, const std::string& bytes) {
  if (userId.empty()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string path = pathOf(userId);
  const std::string temp = path + ".part" + std::to_string(++writes_);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Catches a failed open as well as a failed write; the old backup is still untouched here.
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> BackupStore::get(const std::string& userId) const {
  if (userId.empty()) return std::nullopt;
  std::lock_guard<std::mutex> lock(mutex_);
  std::ifstream in(pathOf(userId), std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file gives an empty string, not nullopt.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace gameserver
