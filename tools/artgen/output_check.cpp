/*
 * Checks a generator's output byte for byte against the resource folder, walking only the scratch
 * side, so a file found only in the resource folder goes unreported.
 */
#include "output_check.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace artgen {

namespace {

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace

std::filesystem::path scratchFolder(const std::string& tool) {
  std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / (tool + "-check-" + std::to_string(getpid()));
  // Clears what an earlier process with the same id may have left, which would otherwise be
  // compared too. The folder is not created here, yet must exist before compareTrees walks it.
  std::filesystem::remove_all(scratch);
  return scratch;
}

int compareTrees(const std::filesystem::path& scratch, const std::filesystem::path& dir, const std::string& tool) {
  int stale = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch)) {
    if (!entry.is_regular_file()) continue;
    std::filesystem::path rel = std::filesystem::relative(entry.path(), scratch);
    // The same relative path is used on both sides: scratch/a/b.png is checked against
    // dir/a/b.png.
    std::filesystem::path committed = dir / rel;
    if (!std::filesystem::exists(committed)) {
      std::fprintf(stderr, "%s: missing %s\n", tool.c_str(), rel.c_str());
      ++stale;
    } else if (readAll(entry.path()) != readAll(committed)) {
      std::fprintf(stderr, "%s: differs from the manifest: %s\n", tool.c_str(), rel.c_str());
      ++stale;
    }
  }
  return stale;
}

}  // namespace artgen
