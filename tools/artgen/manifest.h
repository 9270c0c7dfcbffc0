// The placeholder art manifest: every sprite frame, bitmap font and particle file the game names,
// with the sheet it lives in and how its placeholder is drawn. Read from a line file (format in
// resources/art/manifest.txt).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

enum class Shape { Rect, Round, Circle };

// Straight-alpha colour, 0..255 per channel.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A sprite sheet: its frame list (".plist") and its image (".png" or ".pvr.ccz"), both resource
// names. A kept sheet is real art: listed, checked, never overwritten.
struct SheetDesc {
  std::string plist;
  std::string texture;
  bool keep = false;
};

// One frame after the name patterns are expanded.
struct FrameDesc {
  std::string name;
  int width = 0, height = 0;  // pixels
  Shape shape = Shape::Rect;
  Rgba fill;
  std::vector<std::string> sheets;  // plist names, each declared by a sheet line
  std::string caption;              // '\n' separates lines
  int line = 0;                     // manifest line it came from
};

// A bitmap font rendered from the TTF: its ".fnt" name, pixel size, glyph colour and characters.
// A kept font is real art.
struct FontDesc {
  std::string fnt;
  bool keep = false;
  int pixelSize = 0;
  Rgba fill;
  std::u32string characters;
};

enum class ParticleKind { Burst, Spark, Drift };

// A particle definition file and the look of its emitter. A kept file is real art.
struct ParticleDesc {
  std::string plist;
  bool keep = false;
  Rgba colour;
  ParticleKind kind = ParticleKind::Burst;
};

struct Manifest {
  std::vector<SheetDesc> sheets;
  std::vector<FrameDesc> frames;
  std::vector<FontDesc> fonts;
  std::vector<ParticleDesc> particles;

  const SheetDesc* sheet(const std::string& plist) const;
  // Frames listed for the sheet, in manifest order.
  std::vector<const FrameDesc*> framesOf(const std::string& plist) const;
};

// Parses manifest text; nothing and a reason naming the line on any malformed line, an undeclared
// sheet, a name listed twice in one sheet, or one name with two sizes.
std::optional<Manifest> parseManifest(const std::string& text, std::string* error);
// Reads and parses the manifest file at path.
std::optional<Manifest> loadManifest(const std::string& path, std::string* error);

// Expands "{001..054}" (numbers, padded as the first bound is written) and "{a,b,c}" groups of a
// pattern; each result carries the chosen values in order. Nothing on a malformed group.
struct Expansion {
  std::string text;
  std::vector<std::string> values;
};
std::optional<std::vector<Expansion>> expandPattern(const std::string& pattern);
// Replaces $1..$9 in text with values[0..8].
std::string substitute(const std::string& text, const std::vector<std::string>& values);

}  // namespace artgen
