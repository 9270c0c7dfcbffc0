// Turns the manifest into files under a resource folder: every sheet, image file, bitmap font and
// particle definition that is not kept (real art).
#pragma once

#include <string>

#include "manifest.h"
#include "svg_art.h"
#include "text_painter.h"

namespace artgen {

struct GenerateCounts {
  int sheets = 0, frames = 0, images = 0, fonts = 0, particles = 0;
  long bytes = 0;       // written, all files
  long pagePixels = 0;  // the sheets' pages, width x height summed
};

// Writes everything under outDir (a folder path without the trailing '/'); false with a reason on
// the first failure (a frame its kind cannot draw, a sheet that does not fit a 2048 x 2048 page,
// an unwritable file).
bool generateArt(const Manifest& manifest, TextPainter& painter, SvgArt& svg, const std::string& outDir,
                 GenerateCounts* counts, std::string* error);

}  // namespace artgen
