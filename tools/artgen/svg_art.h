// Drawings that an artist can open and change: the SVG files of resources/art/svg/, rendered with
// librsvg. Each file draws with the classes "body", "shade", "light", "line" and "accent"; the
// colours of the file are its defaults, and a frame may give its own in their place.
#pragma once

#include <cairo.h>

#include <map>
#include <optional>
#include <string>

#include "manifest.h"

namespace artgen {

// Colours for a drawing's classes; a class left out keeps the file's own colour.
struct SvgColours {
  std::optional<Rgba> body, shade, light, line, accent;
};

class SvgArt {
 public:
  // Reads drawings from folder (a path without the trailing '/').
  explicit SvgArt(std::string folder);
  ~SvgArt();
  SvgArt(const SvgArt&) = delete;
  SvgArt& operator=(const SvgArt&) = delete;

  // Draws name.svg into the box (its proportions kept, centred) in the colours given; false with
  // a reason when the file is missing or no SVG.
  bool draw(cairo_t* cr, const std::string& name, double x, double y, double w, double h, const SvgColours& colours,
            std::string* error);
  // Whether name.svg exists.
  bool has(const std::string& name) const;

 private:
  std::string folder_;
  std::map<std::string, std::string> sources_;  // file text by name, read once
};

}  // namespace artgen
