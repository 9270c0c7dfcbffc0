// Runs every file of the fuzz corpus folders given once through the fuzz entry, for builds without
// libFuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Gathers the regular files directly inside each folder argument and passes their bytes to
// whichever fuzz entry is linked in. The entry's return value is ignored, so a bad input shows
// itself by ending the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> folders;
  for (int i = 1; i < argc; ++i) folders.emplace_back(argv[i]);
  if (folders.empty()) {
    std::fprintf(stderr, "usage: %s CORPUS-FOLDER...\n", argv[0]);
    return 2;
  }
  int inputs = 0;
  for (const auto& folder : folders) {
    if (!std::filesystem::is_directory(folder)) {
      std::fprintf(stderr, "no corpus folder %s\n", folder.c_str());
      return 1;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting repeats the same sequence on each run, which matters
    // for entries that keep state between inputs.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++inputs;
    }
  }
  std::printf("%d corpus inputs ran clean\n", inputs);
  // Folders without a single file count as a failure.
  return inputs > 0 ? 0 : 1;
}
