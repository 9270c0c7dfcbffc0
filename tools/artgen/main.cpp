// artgen: draws the placeholder art of resources/art/manifest.txt.
//
//   artgen --manifest FILE --font TTF --svg DIR --out DIR
//   artgen --manifest FILE --font TTF --svg DIR --check DIR
//
// Writes into DIR every sheet the manifest declares (its ".plist" frame list and its ".png" or
// ".pvr.ccz" page), except sheets marked "keep" (real art), then the bitmap fonts and the particle
// definitions. Each placeholder frame is drawn as what it is (a piece, a monster, a fence, a
// button ...), from the manifest's line and the SVG drawings of --svg; captions only on the frames
// that carry text. The output depends only on the manifest, the drawings and the font: running
// it again rewrites the same bytes. --check draws into a scratch folder and exits 1
// naming every file of DIR that is missing or differs (sheets marked "keep" are not drawn, so real
// art passes).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "art_generator.h"
#include "manifest.h"
#include "output_check.h"
#include "svg_art.h"
#include "text_painter.h"

int main(int argc, char** argv) {
  std::string manifestPath, fontPath, svgDir, outDir, checkDir;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--manifest") == 0)
      manifestPath = argv[i + 1];
    else if (std::strcmp(argv[i], "--font") == 0)
      fontPath = argv[i + 1];
    else if (std::strcmp(argv[i], "--svg") == 0)
      svgDir = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0)
      outDir = argv[i + 1];
    else if (std::strcmp(argv[i], "--check") == 0)
      checkDir = argv[i + 1];
  }
  if (manifestPath.empty() || fontPath.empty() || svgDir.empty() || outDir.empty() == checkDir.empty()) {
    std::fprintf(stderr, "usage: artgen --manifest FILE --font TTF --svg DIR (--out DIR | --check DIR)\n");
    return 2;
  }
  std::filesystem::path scratch;
  if (!checkDir.empty()) {
    scratch = artgen::scratchFolder("artgen");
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
  artgen::SvgArt svg(svgDir);
  artgen::GenerateCounts counts;
  if (!artgen::generateArt(*manifest, painter, svg, outDir, &counts, &error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    return 1;
  }
  if (!scratch.empty()) {
    int stale = artgen::compareTrees(scratch, checkDir, "artgen");
    std::filesystem::remove_all(scratch);
    if (stale > 0) {
      std::fprintf(stderr, "artgen: %d files of %s are not what the manifest draws; run `ninja art`\n", stale,
                   checkDir.c_str());
      return 1;
    }
    std::printf("artgen: %s matches the manifest\n", checkDir.c_str());
    return 0;
  }
  std::printf(
      "artgen: %d sheets, %d frames, %d images, %d fonts, %d particle files, %ld bytes of sheets and images, %.1f MiB "
      "of pages\n",
      counts.sheets, counts.frames, counts.images, counts.fonts, counts.particles, counts.bytes,
      static_cast<double>(counts.pagePixels) * 4 / (1 << 20));
  return 0;
}
