// artgen: draws the placeholder art of resources/art/manifest.txt.
//
//   artgen --manifest FILE --font TTF --out DIR
//
// Writes into DIR every sheet the manifest declares (its ".plist" frame list and its ".png" or
// ".pvr.ccz" page), except sheets marked "keep" (real art), then the bitmap fonts and the particle
// definitions. Each placeholder frame is its shape in its colour with its caption, so a missing
// or misplaced picture shows what it stands for. The output depends only on the manifest and the
// font: running it again rewrites the same bytes.
#include <cstdio>
#include <cstring>
#include <string>

#include "art_generator.h"
#include "manifest.h"
#include "text_painter.h"

int main(int argc, char** argv) {
  std::string manifestPath, fontPath, outDir;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--manifest") == 0) manifestPath = argv[i + 1];
    else if (std::strcmp(argv[i], "--font") == 0) fontPath = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0) outDir = argv[i + 1];
  }
  if (manifestPath.empty() || fontPath.empty() || outDir.empty()) {
    std::fprintf(stderr, "usage: artgen --manifest FILE --font TTF --out DIR\n");
    return 2;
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
    return 1;
  }
  std::printf("artgen: %d sheets, %d frames, %d fonts, %d particle files, %ld bytes of sheets\n", counts.sheets,
              counts.frames, counts.fonts, counts.particles, counts.bytes);
  return 0;
}
