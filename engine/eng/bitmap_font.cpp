/*
 * Reads the text form of a BMFont description into lookup tables for glyphs, kerning pairs and
 * page images. parse splits each line into a tag and its values, stores them by tag, and gives up
 * with a message at the first malformed line it needs. The finished font is only read from:
 * lookups that find nothing give null or 0, so text with unknown characters can still be measured.
 */
#include "eng/bitmap_font.h"

#include <cstdlib>
#include <sstream>

namespace eng {

namespace {

// Packs an ordered pair into one key, left character in the upper 32 bits. 'A' (65) before 'V'
// (86) therefore differs from 'V' before 'A'.
std::uint64_t pairKey(char32_t a, char32_t b) { return (std::uint64_t{a} << 32) | b; }

// One line of a ".fnt" file: a tag and key=value pairs (values may be quoted).
struct FntLine {
  std::string tag;
  std::unordered_map<std::string, std::string> values;

  // Leaves *out untouched when the key is missing or does not start with a number, so callers keep
  // their default. Trailing text is ignored: "12px" reads as 12.
  bool integer(const char* key, int* out) const {
    auto it = values.find(key);
    if (it == values.end()) return false;
    const char* s = it->second.c_str();
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (end == s) return false;
    *out = static_cast<int>(v);
    return true;
  }
};

// Splits page id=0 file="a b.png" into the tag page and the values 0 and a b.png; quotes let a
// value hold spaces. A key without '=' gets an empty value, and a repeated key keeps its last one.
// Every round consumes at least one character, so the loop ends on any input.
FntLine splitLine(const std::string& line) {
  FntLine out;
  std::size_t i = 0;
  auto skipSpace = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
  };
  skipSpace();
  while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') out.tag.push_back(line[i++]);
  while (true) {
    skipSpace();
    if (i >= line.size()) break;
    std::string key;
    while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') key.push_back(line[i++]);
    std::string value;
    if (i < line.size() && line[i] == '=') {
      ++i;
      if (i < line.size() && line[i] == '"') {
        ++i;
        while (i < line.size() && line[i] != '"') value.push_back(line[i++]);
        // Steps over the closing quote; when it is missing, the value has run to the end of the
        // line.
        if (i < line.size()) ++i;
      } else {
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') value.push_back(line[i++]);
      }
    }
    out.values[key] = value;
  }
  return out;
}

}  // namespace

BitmapFont::BitmapFont() : lineHeight_(0), base_(0), size_(0) {}

// Unknown tags and blank lines are skipped. A common line and at least one char line are required;
// page, info and kerning lines may be absent.
std::unique_ptr<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& folder, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::unique_ptr<BitmapFont>();
  };
  if (text.compare(0, 3, "BMF") == 0) return fail("binary BMFont files are not supported");
  if (text.compare(0, 5, "<?xml") == 0 || text.compare(0, 5, "<font") == 0)
    return fail("XML BMFont files are not supported");
  std::unique_ptr<BitmapFont> font(new BitmapFont());
  bool haveCommon = false;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    FntLine line = splitLine(raw);
    const std::string where = " on line " + std::to_string(lineNo);
    if (line.tag == "info") {
      line.integer("size", &font->size_);
      if (font->size_ < 0) font->size_ = -font->size_;  // negative: size matches the cell height
    } else if (line.tag == "common") {
      // A zero or negative line height is refused, so a parsed font always has a positive one.
      if (!line.integer("lineHeight", &font->lineHeight_) || font->lineHeight_ <= 0)
        return fail("no valid lineHeight" + where);
      line.integer("base", &font->base_);
      haveCommon = true;
    } else if (line.tag == "page") {
      int id = -1;
      auto file = line.values.find("file");
      if (!line.integer("id", &id) || id < 0 || id > 255 || file == line.values.end() || file->second.empty())
        return fail("malformed page" + where);
      // Pages may come in any order: id 2 first makes three entries, with 0 and 1 empty until
      // their own lines arrive. The limit of 255 on ids bounds this growth.
      if (font->pages_.size() <= static_cast<std::size_t>(id)) font->pages_.resize(static_cast<std::size_t>(id) + 1);
      font->pages_[static_cast<std::size_t>(id)] = folder + file->second;
    } else if (line.tag == "char") {
      int id = -1;
      BitmapGlyph g;
      if (!line.integer("id", &id) || id < 0 || id > 0x10FFFF || !line.integer("xadvance", &g.xAdvance))
        return fail("malformed char" + where);
      // The box, offsets and page are optional and stay 0 when absent, as a space may need nothing
      // but its advance.
      line.integer("x", &g.x);
      line.integer("y", &g.y);
      line.integer("width", &g.width);
      line.integer("height", &g.height);
      line.integer("xoffset", &g.xOffset);
      line.integer("yoffset", &g.yOffset);
      line.integer("page", &g.page);
      // A later line for the same character replaces the earlier one.
      font->glyphs_[static_cast<char32_t>(id)] = g;
    } else if (line.tag == "kerning") {
      int first = -1, second = -1, amount = 0;
      if (!line.integer("first", &first) || !line.integer("second", &second) || !line.integer("amount", &amount) ||
          first < 0 || second < 0)
        return fail("malformed kerning" + where);
      font->kerning_[pairKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] = amount;
    }
    // "chars" and "kernings" only announce counts.
  }
  // Checked after the loop because the common line may stand anywhere in the file.
  if (!haveCommon) return fail("no \"common\" line");
  if (font->glyphs_.empty()) return fail("no glyphs");
  return font;
}

const BitmapGlyph* BitmapFont::glyph(char32_t c) const {
  auto it = glyphs_.find(c);
  return it == glyphs_.end() ? nullptr : &it->second;
}

float BitmapFont::advance(char32_t c) const {
  const BitmapGlyph* g = glyph(c);
  return g ? static_cast<float>(g->xAdvance) : 0;
}

// The order of the arguments matters, as the table is keyed by left then right; a pair that is not
// listed needs no adjustment.
float BitmapFont::kerning(char32_t left, char32_t right) const {
  auto it = kerning_.find(pairKey(left, right));
  return it == kerning_.end() ? 0 : static_cast<float>(it->second);
}

}  // namespace eng
