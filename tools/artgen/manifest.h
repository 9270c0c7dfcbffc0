// The placeholder art manifest: every sprite frame, bitmap font, particle file and sound the game
// names, with the sheet it lives in and how its placeholder is drawn or synthesised. Read from a
// line file (format in resources/art/manifest.txt).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

// The outline of a panel or button.
enum class Shape { Rect, Round, Circle };

// What a frame pictures, and so how it is drawn.
enum class Kind {
  Panel,    // a framed, shaded panel of its shape with its caption (a line that names no kind)
  Button,   // a raised button with its caption
  Tab,      // a tab that slides a panel out, with its caption
  Gauge,    // a part of a gauge: its back, its fill or a mark on it
  Icon,     // a small pictogram
  Text,     // the caption itself, set in the font
  Piece,    // a board piece
  Tile,     // the cell under a piece, or the glass over it
  Effect,   // light, smoke, sparks: one frame of an animation
  Missile,  // a projectile
  Trail,    // the tail of a piece's shot
  Monster,  // a creature
  Fence,    // a barrier and its damage
  Scenery,  // a background picture
  Logo,     // a layer of the logo sequence
};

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
  Kind kind = Kind::Panel;
  Shape shape = Shape::Round;
  Rgba fill;
  bool autoFill = false;            // the line's FILL is "auto": a colour of its own
  std::vector<std::string> sheets;  // plist names, each declared by a sheet line
  std::string caption;              // '\n' separates lines
  // KEY=VALUE words of the line, after the caption, with $1.. substituted.
  std::map<std::string, std::string> params;
  int line = 0;  // manifest line it came from

  // The value of a parameter, or fallback when the line gives none.
  std::string param(const std::string& key, const std::string& fallback = {}) const;
  // The parameter as a whole number ("007" is 7), or fallback when absent or not a number.
  int number(const std::string& key, int fallback) const;
};

// A picture the game loads as a file of its own, not from a sheet: drawn as a frame of its size
// and kind, and written whole (untrimmed) as a PNG. `frame.name` is its resource name. A kept
// image is real art.
struct ImageDesc {
  FrameDesc frame;
  bool keep = false;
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

// The kind of a synthesised sound.
enum class SoundKind { Click, Chime, Whoosh, Hit, Explosion, Heal, Jingle, Music };

// A sound file: its resource name ("Sound/....mp3"), what it sounds like and how long it lasts (a
// music file loops over that length). A kept sound is a real recording.
struct SoundDesc {
  std::string file;
  SoundKind kind = SoundKind::Click;
  double seconds = 0;
  std::map<std::string, std::string> params;
  bool keep = false;
  int line = 0;

  // The parameter as a number, or fallback when absent or not a number.
  double value(const std::string& key, double fallback) const;
  std::string param(const std::string& key, const std::string& fallback = {}) const;
};

struct Manifest {
  std::vector<SheetDesc> sheets;
  std::vector<FrameDesc> frames;
  std::vector<ImageDesc> images;
  std::vector<FontDesc> fonts;
  std::vector<ParticleDesc> particles;
  std::vector<SoundDesc> sounds;

  const SheetDesc* sheet(const std::string& plist) const;
  // Frames listed for the sheet, in manifest order.
  std::vector<const FrameDesc*> framesOf(const std::string& plist) const;
};

// Parses manifest text; nothing and a reason naming the line on any malformed line, an undeclared
// sheet, a name listed twice in one sheet, one name with two sizes, a parameter its kind does not
// take, a caption on a kind that carries no text, or an image or a sound listed twice.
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
// Replaces $1..$9 in text with values[0..8], and $#1..$#9 with the same values as plain numbers
// ("007" gives "7").
std::string substitute(const std::string& text, const std::vector<std::string>& values);

}  // namespace artgen
