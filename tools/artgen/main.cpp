// artgen: draws the placeholder art of resources/art/manifest.txt.
//
//   artgen --manifest FILE --font TTF --out DIR
//   artgen --manifest FILE --font TTF --check DIR
//
// Writes into DIR every sheet the manifest declares (its ".plist" frame list and its ".png" or
// ".pvr.ccz" page), except sheets marked "keep" (real art), then the bitmap fonts and the particle
// definitions. Each placeholder frame is its shape in its colour with its caption, so a missing
// or misplaced picture shows what it stands for. The output depends only on the manifest and the
// font: running it again rewrites the same bytes. --check draws into a scratch folder and exits 1
// naming every file of DIR that is missing or differs (sheets marked "keep" are not drawn, so real
// art passes).
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "art_generator.h"
#include "manifest.h"
#include "text_painter.h"

namespace {

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Files under scratch that are missing from dir or differ from their copy there.
int compareTrees(const std::filesystem::path& scratch, const std::filesystem::path& dir) {
  int stale = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch)) {
    if (!entry.is_regular_file()) continue;
    std::filesystem::path rel = std::filesystem::relative(entry.path(), scratch);
    std::filesystem::path committed = dir / rel;
    if (!std::filesystem::exists(committed)) {
      std::fprintf(stderr, "artgen: missing %s\n", rel.c_str());
      ++stale;
    } else if (readAll(entry.path()) != readAll(committed)) {
      std::fprintf(stderr, "artgen: differs from the manifest: %s\n", rel.c_str());
      ++stale;
    }
  }
  return stale;
}

}  // namespace

int main(int argc, char** argv) {
  std::string manifestPath, fontPath, outDir, checkDir;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--manifest") == 0)
      manifestPath = argv[i + 1];
    else if (std::strcmp(argv[i], "--font") == 0)
      fontPath = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0)
      outDir = argv[i + 1];
    else if (std::strcmp(argv[i], "--check") == 0)
      checkDir = argv[i + 1];
  }
  if (manifestPath.empty() || fontPath.empty() || outDir.empty() == checkDir.empty()) {
    std::fprintf(stderr, "usage: artgen --manifest FILE --font TTF (--out DIR | --check DIR)\n");
    return 2;
  }
  std::filesystem::path scratch;
  if (!checkDir.empty()) {
    scratch = std::filesystem::temp_directory_path() / ("artgen-check-" + std::to_string(getpid()));
    std::filesystem::remove_all(scratch);
    outDir = scratch.string();
  }
  std::string error;
  auto manifest = artgen::loadManifest(manifestPath, &error);
  if (!manifest) {
    std::fprintf(stderr, "artgen: %s: %s\n", manifestPath.c_str(), error.c_str());
    return 1;
  }
  artgen::TextPainter painter(fontPath);
  if (!painter.ok()) {
    std::fprintf(stderr, "artgen: %s\n", painter.error().c_str());
    return 1;
  }
  artgen::GenerateCounts counts;
  if (!artgen::generateArt(*manifest, painter, outDir, &counts, &error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    return 1;
  }
  if (!scratch.empty()) {
    int stale = compareTrees(scratch, checkDir);
    std::filesystem::remove_all(scratch);
    if (stale > 0) {
      std::fprintf(stderr, "artgen: %d files of %s are not what the manifest draws; run `ninja art`\n", stale,
                   checkDir.c_str());
      return 1;
    }
    std::printf("artgen: %s matches the manifest\n", checkDir.c_str());
    return 0;
  }
  std::printf("artgen: %d sheets, %d frames, %d fonts, %d particle files, %ld bytes of sheets\n", counts.sheets,
              counts.frames, counts.fonts, counts.particles, counts.bytes);
  return 0;
}
