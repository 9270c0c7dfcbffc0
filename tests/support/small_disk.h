// A writable folder whose disk can be filled, for the tests of what a full disk does to the store:
// a real tmpfs of a few hundred kilobytes in a child process (its own user and mount namespace, no
// privileges needed), or, in this process, a folder whose SQLite writes fail as on a full disk.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tw {

class SmallDisk {
 public:
  virtual ~SmallDisk() = default;
  // The folder on the disk (ends with a separator).
  virtual const std::string& folder() const = 0;
  // Fills the disk: from now on writes that need room fail as on a full disk.
  virtual void fill() = 0;
  // Makes room again.
  virtual void makeRoom() = 0;
};

// What a body checked: one text per failure.
using Failures = std::vector<std::string>;
using SmallDiskBody = std::function<Failures(SmallDisk& disk)>;

// Runs body in a child process on a tmpfs of `bytes` of its own and gives back its failures;
// nothing when the system offers no user and mount namespace (the body did not run).
std::optional<Failures> onTmpfs(std::size_t bytes, const SmallDiskBody& body);

// Runs body in this process on folder, where every SQLite write fails with "database or disk is
// full" while the disk is filled (a VFS over the default one, installed for the call).
Failures onSimulatedFullDisk(const std::string& folder, const SmallDiskBody& body);

}  // namespace tw
