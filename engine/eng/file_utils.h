// Resource root with search paths, whole-file reads, and the writable folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
 public:
  // The one instance (made on first use).
  static FileUtils& instance();
  // Drops the instance (test kit).
  static void resetInstance();

  // Folder that relative resource names are looked up in first.
  void setResourceRoot(const std::string& folder);
  const std::string& resourceRoot() const { return root_; }
  // Further folders searched after the root, in order (relative ones are under the root).
  void setSearchPaths(std::vector<std::string> paths);
  void addSearchPath(const std::string& path);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }
  // Absolute path of a resource: the first existing candidate, else the name under the root.
  // Absolute names are returned as they are.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;
  // Whole file as bytes; empty with ok false when it cannot be read. Only regular files are read:
  // a folder, a FIFO or a device is refused without blocking.
  std::vector<std::uint8_t> getFileData(const std::string& name, bool* ok = nullptr) const;
  // The whole regular file at an absolute path into out; false (out empty) when it is missing,
  // unreadable or not a regular file, which is never waited on. Safe from any thread.
  static bool readRegularFile(const std::string& path, std::vector<std::uint8_t>& out);
  // Whole file as text.
  std::string getStringFromFile(const std::string& name) const;
  // Writes bytes to an absolute path, replacing the file whole or not at all; true on success.
  bool writeFile(const std::string& path, const void* data, std::size_t size) const;
  // Folder the game may write into; always ends with a separator.
  void setWritablePath(const std::string& folder);
  const std::string& writablePath() const { return writable_; }
  // Forgets cached lookups: what was read from resources by name is read again.
  void purgeCachedEntries();
  // Changes whenever the root or the search paths change or cached lookups are purged (in any
  // instance of this process): what was found by a resource name stays valid until then.
  static std::uint64_t lookupVersion();

 private:
  FileUtils();
  std::string root_;
  std::vector<std::string> searchPaths_;
  std::string writable_;
};

}  // namespace eng
