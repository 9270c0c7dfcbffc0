#include "eng/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace eng {

namespace fs = std::filesystem;

namespace {
std::unique_ptr<FileUtils> g_files;
std::uint64_t g_lookupVersion = 1;

std::string withSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder;
}
}  // namespace

FileUtils& FileUtils::instance() {
  if (!g_files) g_files.reset(new FileUtils());
  return *g_files;
}

void FileUtils::resetInstance() {
  g_files.reset();
  ++g_lookupVersion;
}

FileUtils::FileUtils() : root_(withSeparator(fs::current_path().string())), writable_(root_) {}

void FileUtils::setResourceRoot(const std::string& folder) {
  root_ = withSeparator(folder);
  ++g_lookupVersion;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
  searchPaths_ = std::move(paths);
  ++g_lookupVersion;
}

void FileUtils::addSearchPath(const std::string& path) {
  searchPaths_.push_back(path);
  ++g_lookupVersion;
}

void FileUtils::purgeCachedEntries() { ++g_lookupVersion; }

std::uint64_t FileUtils::lookupVersion() { return g_lookupVersion; }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return {};
  if (name.front() == '/') return name;
  std::error_code ec;
  std::string first = root_ + name;
  if (fs::is_regular_file(first, ec)) return first;
  for (const std::string& sp : searchPaths_) {
    std::string base = withSeparator(!sp.empty() && sp.front() == '/' ? sp : root_ + sp);
    std::string candidate = base + name;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return first;
}

bool FileUtils::isFileExist(const std::string& name) const {
  std::error_code ec;
  return fs::is_regular_file(fullPathForFilename(name), ec);
}

bool FileUtils::readRegularFile(const std::string& path, std::vector<std::uint8_t>& out) {
  out.clear();
  if (path.empty()) return false;
  // Opened without waiting (a FIFO would block an ordinary open until a writer came), then
  // checked on the open descriptor, so that what is read is what was checked.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (ok) {
    // The size seen at the open, whole; a read error or a file cut short fails the read.
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < out.size()) {
      const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    ok = got == out.size();
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

std::vector<std::uint8_t> FileUtils::getFileData(const std::string& name, bool* ok) const {
  std::vector<std::uint8_t> out;
  const bool read = readRegularFile(fullPathForFilename(name), out);
  if (ok) *ok = read;
  return out;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
  auto bytes = getFileData(name);
  return std::string(bytes.begin(), bytes.end());
}

bool FileUtils::writeFile(const std::string& path, const void* data, std::size_t size) const {
  // Written beside the target and renamed over it: a write cut short (full disk, killed process)
  // leaves the old file whole instead of a truncated one.
  std::string temp = path + ".tmp-" + std::to_string(::getpid());
  bool ok = false;
  {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(temp.c_str(), "wb"), &std::fclose);
    if (!f) return false;
    ok = (size == 0 || std::fwrite(data, 1, size, f.get()) == size) && std::fflush(f.get()) == 0 &&
         ::fsync(::fileno(f.get())) == 0;
  }
  std::error_code ec;
  if (ok) fs::rename(temp, path, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

void FileUtils::setWritablePath(const std::string& folder) { writable_ = withSeparator(folder); }

}  // namespace eng
