/*
 * Runs a test body on a disk that can be filled and emptied at will, in one of two ways. onTmpfs
 * forks a child that mounts a small tmpfs in its own namespaces, runs the body there and sends its
 * failures back through a pipe, one per line. onSimulatedFullDisk stays in the process and makes a
 * wrapper the default SQLite VFS, whose writes fail while a flag is set. The wrapper works through
 * the globals g_real and g_full, so g_real must be found before the wrapper is built, and two
 * simulated runs must not overlap.
 */
#include "support/small_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "eng/key_value_store.h"

namespace tw {

namespace {

// ---- A real small disk: a tmpfs in a namespace of the child's own --------------------------

class TmpfsDisk : public SmallDisk {
 public:
  // The folder must end in a slash, because file names are appended to it directly.
  explicit TmpfsDisk(std::string folder) : folder_(std::move(folder)) {}
  const std::string& folder() const override { return folder_; }
  void fill() override {
    const int fd = ::open((folder_ + "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    static const char zeros[65536] = {};
    // Large blocks first, then ever smaller ones, until not one byte more fits.
    for (std::size_t block = sizeof zeros; block > 0; block /= 8)
      while (::write(fd, zeros, block) == static_cast<ssize_t>(block)) {
      }
    ::close(fd);
  }
  // fill() has closed its descriptor, so removing the name is enough to give the space back.
  void makeRoom() override { ::unlink((folder_ + "filler").c_str()); }

 private:
  std::string folder_;
};

// The text goes out in a single write because the kernel takes an id map only whole and only once.
// A short write counts as failure.
bool writeProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// In the child: a user and mount namespace of its own, with a tmpfs of `bytes` on folder.
bool mountTmpfs(const std::string& folder, std::size_t bytes, uid_t uid, gid_t gid) {
  // The new user namespace gives the child the rights to mount, which an ordinary user lacks
  // outside it.
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  // setgroups must be denied before gid_map is written, or the kernel refuses the map to an
  // unprivileged process. With uid 1000 the line "0 1000 1" maps that single user to id 0 inside.
  if (!writeProcFile("/proc/self/setgroups", "deny") ||
      !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
    return false;
  // Nothing mounted here reaches the parent's namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
  return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

// Exit code of a child that could not get its mount. It differs from the 0 and 1 that report the
// body's result, so onTmpfs can turn it into nullopt.
constexpr int kNoNamespace = 77;

// ---- A simulated full disk: SQLite's writes fail while it is "full" -----------------------

sqlite3_vfs* g_real = nullptr;
// Atomic because SQLite may write on another thread than the one that calls fill().
std::atomic<bool> g_full{false};

// base must stay the first member: SQLite knows only a pointer to it, and realOf() casts that
// pointer back. real is allocated in wrappedOpen and freed in wrappedClose.
struct WrappedFile {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<WrappedFile*>(file)->real; }

int wrappedClose(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  const int rc = real->pMethods->xClose(real);
  // Only the inner file is freed here, whatever xClose returned. The storage of the wrapper
  // belongs to SQLite.
  sqlite3_free(real);
  return rc;
}

// Every method but close and write goes to the real file as it is.
template <auto Member, class... Args>
int forward(sqlite3_file* file, Args... args) {
  sqlite3_file* real = realOf(file);
  // Member picks one slot of the method table at compile time, so each instance is a plain
  // function with the signature that slot requires.
  return (real->pMethods->*Member)(real, args...);
}

int wrappedWrite(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset) {
  // Overwriting existing bytes fails too, not just growth. Reads, locks, syncs and truncation
  // still reach the real file.
  if (g_full.load()) return SQLITE_FULL;
  return forward<&sqlite3_io_methods::xWrite>(file, data, size, offset);
}

// Written out by hand because it returns void, while forward() returns int.
void wrappedShmBarrier(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  real->pMethods->xShmBarrier(real);
}

const sqlite3_io_methods kWrappedMethods = {
    3,
    &wrappedClose,
    &forward<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
    &wrappedWrite,
    &forward<&sqlite3_io_methods::xTruncate, sqlite3_int64>,
    &forward<&sqlite3_io_methods::xSync, int>,
    &forward<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
    &forward<&sqlite3_io_methods::xLock, int>,
    &forward<&sqlite3_io_methods::xUnlock, int>,
    &forward<&sqlite3_io_methods::xCheckReservedLock, int*>,
    &forward<&sqlite3_io_methods::xFileControl, int, void*>,
    &forward<&sqlite3_io_methods::xSectorSize>,
    &forward<&sqlite3_io_methods::xDeviceCharacteristics>,
    &forward<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>,
    &forward<&sqlite3_io_methods::xShmLock, int, int, int>,
    &wrappedShmBarrier,
    &forward<&sqlite3_io_methods::xShmUnmap, int>,
    &forward<&sqlite3_io_methods::xFetch, sqlite3_int64, int, void**>,
    &forward<&sqlite3_io_methods::xUnfetch, sqlite3_int64, void*>,
};

int wrappedOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* wrapped = reinterpret_cast<WrappedFile*>(file);
  // A null method table tells SQLite that there is nothing to close if the open fails, so the real
  // table is set only at the very end.
  wrapped->base.pMethods = nullptr;
  wrapped->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_real->szOsFile));
  if (!wrapped->real) return SQLITE_NOMEM;
  // Zeroing makes the pMethods test below meaningful when xOpen fails before setting it.
  std::memset(wrapped->real, 0, static_cast<std::size_t>(g_real->szOsFile));
  const int rc = g_real->xOpen(g_real, name, wrapped->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    // A failed open may still have set the methods, and then the file has to be closed before its
    // memory goes.
    if (wrapped->real->pMethods) wrapped->real->pMethods->xClose(wrapped->real);
    sqlite3_free(wrapped->real);
    return rc;
  }
  wrapped->base.pMethods = &kWrappedMethods;
  return SQLITE_OK;
}

// Needs g_real to be set. The table takes plain function pointers, so the lambdas capture nothing
// and reach the real VFS through the global, passing it as the first argument in place of the
// wrapper.
sqlite3_vfs makeWrappedVfs() {
  sqlite3_vfs vfs{};
  vfs.iVersion = 2;
  vfs.szOsFile = sizeof(WrappedFile);
  vfs.mxPathname = g_real->mxPathname;
  vfs.zName = "tw-full-disk";
  vfs.xOpen = &wrappedOpen;
  vfs.xDelete = [](sqlite3_vfs*, const char* name, int sync) { return g_real->xDelete(g_real, name, sync); };
  vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
  };
  vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
  };
  vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) { return g_real->xRandomness(g_real, size, out); };
  vfs.xSleep = [](sqlite3_vfs*, int micros) { return g_real->xSleep(g_real, micros); };
  vfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); };
  vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) { return g_real->xGetLastError(g_real, size, out); };
  vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); };
  return vfs;
}

class SimulatedDisk : public SmallDisk {
 public:
  explicit SimulatedDisk(std::string folder) : folder_(std::move(folder)) {}
  const std::string& folder() const override { return folder_; }
  // Nothing is written to the folder. The flag alone makes SQLite's writes fail, and other file
  // access is not affected.
  void fill() override { g_full.store(true); }
  void makeRoom() override { g_full.store(false); }

 private:
  std::string folder_;
};

}  // namespace

std::optional<Failures> onTmpfs(std::size_t bytes, const SmallDiskBody& body) {
  char pattern[] = "/tmp/tw-small-disk-XXXXXX";
  if (!::mkdtemp(pattern)) return Failures{std::string("cannot make a folder: ") + std::strerror(errno)};
  const std::string folder = pattern;
  int fds[2];
  if (::pipe(fds) != 0) return Failures{"cannot make a pipe"};
  // The ids are read before the child enters its user namespace, where they would no longer be the
  // outer ones until mapped.
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    if (!mountTmpfs(folder, bytes, uid, gid)) ::_exit(kNoNamespace);
    TmpfsDisk disk(folder + "/");
    const Failures failures = body(disk);
    for (std::string line : failures) {
      // A newline marks the end of a failure in the pipe, so those inside a message become spaces.
      for (char& c : line)
        if (c == '\n') c = ' ';
      line += '\n';
      if (::write(fds[1], line.data(), line.size()) < 0) break;
    }
    ::close(fds[1]);
    // No exit handlers: they belong to the parent's test run.
    ::_exit(failures.empty() ? 0 : 1);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[4096];
  // The pipe is drained before waiting for the child, since a child blocked on a full pipe would
  // never exit. The read ends only because the parent has closed its own write end.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  // The test on child keeps a failed fork, which gives -1, from waiting for any child at all.
  const bool waited = child > 0 && ::waitpid(child, &status, 0) == child;
  std::error_code ec;
  // The tmpfs was visible to the child only, so what is left here is the mount point.
  std::filesystem::remove_all(folder, ec);
  if (waited && WIFEXITED(status) && WEXITSTATUS(status) == kNoNamespace) return std::nullopt;
  Failures failures;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    failures.push_back(text.substr(start, end - start));
  // A child killed by a signal gets a line of its own even if it had sent some. A non-zero exit
  // gets one only when no failure came through.
  if (!waited || !WIFEXITED(status) || (WEXITSTATUS(status) != 0 && failures.empty()))
    failures.push_back("the child on the small disk ended with status " + std::to_string(status));
  return failures;
}

Failures onSimulatedFullDisk(const std::string& folder, const SmallDiskBody& body) {
  g_real = sqlite3_vfs_find(nullptr);
  // Static because SQLite keeps the pointer, and initialised after g_real is found because
  // makeWrappedVfs() reads it.
  static sqlite3_vfs wrapped = makeWrappedVfs();
  // The 1 makes the wrapper the default, so databases opened without naming a VFS go through it.
  sqlite3_vfs_register(&wrapped, 1);
  SimulatedDisk disk(folder);
  Failures failures = body(disk);
  // Every database opened through the wrapper is closed before it goes.
  eng::KeyValueStore::resetInstance();
  g_full.store(false);
  // The real VFS becomes the default again before the wrapper is removed, so the next run's
  // sqlite3_vfs_find(nullptr) finds it and not the wrapper.
  sqlite3_vfs_register(g_real, 1);
  sqlite3_vfs_unregister(&wrapped);
  return failures;
}

}  // namespace tw
