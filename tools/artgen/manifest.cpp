/*
 * Turns the manifest's text into lists of sheets, frames, images, sounds, fonts and particle
 * files, or stops at the first bad line with its number. loadManifest reads the file and hands the
 * text to parseManifest, which cuts each line into words and lets the first word choose the
 * branch. expandPattern and substitute turn one sheet or frame line into many entries, and frames
 * and images share readLook for their size, kind, fill and parameters. A sheet must be declared
 * above the frames that name it, since the names are looked up while the frame's line is read.
 */
#include "manifest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace artgen {

namespace {

// Splits a line into words; a double-quoted word may hold spaces, "\n" for a line break, \" and \\.
bool splitWords(const std::string& line, std::vector<std::string>* words, std::string* why) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    std::string word;
    // A quote is special only at the start of a word: style="a b" splits into two words at the
    // space. Quoted text ends at its closing quote, and whatever follows directly begins a new
    // word.
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') {
        char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (line[i] == '\\' && (next == 'n' || next == '"' || next == '\\')) {
          word.push_back(next == 'n' ? '\n' : next);
          i += 2;
        } else {
          word.push_back(line[i++]);
        }
      }
      if (i >= line.size()) {
        *why = "unclosed quote";
        return false;
      }
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word.push_back(line[i++]);
    }
    // An empty pair of quotes still adds a word, so a line can give an empty caption and keep the
    // words after it in their places.
    words->push_back(word);
  }
  return true;
}

// Both numbers must use up their whole part, which is what used checks: 64x32 passes and 64x32px
// fails. std::stoi throws on text without digits or out of range, and the catch turns that into
// false. Each side must be 1 to 2048; on failure *w and *h may already be changed.
bool parseSize(const std::string& text, int* w, int* h) {
  std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  try {
    std::size_t used = 0;
    *w = std::stoi(text.substr(0, x), &used);
    if (used != x) return false;
    *h = std::stoi(text.substr(x + 1), &used);
    if (used != text.size() - x - 1) return false;
  } catch (...) {
    return false;
  }
  return *w > 0 && *h > 0 && *w <= 2048 && *h <= 2048;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool parseColour(const std::string& text, Rgba* out) {
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
  // Without an alpha pair the fourth byte stays 255. The loop runs three times for 7 characters
  // and four for 9, and *out is written only when all pairs are hex digits.
  std::uint8_t c[4] = {0, 0, 0, 255};
  for (std::size_t k = 0; k * 2 + 1 < text.size(); ++k) {
    int hi = hexDigit(text[1 + k * 2]), lo = hexDigit(text[2 + k * 2]);
    if (hi < 0 || lo < 0) return false;
    c[k] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  *out = {c[0], c[1], c[2], c[3]};
  return true;
}

// A colour of its own for each value (a monster number, a level): hues spread by the golden angle.
Rgba colourFor(const std::string& key) {
  // The hash wraps in unsigned arithmetic and depends on the text alone, so a key has the same
  // colour on each run. For "1", n = 49 and the hue is 257.9 degrees, sector 4, giving (125, 92,
  // 204); "2" lands at 35.4 degrees.
  unsigned n = 0;
  for (char c : key) n = n * 31 + static_cast<unsigned char>(c);
  double hue = std::fmod(n * 137.508, 360.0) / 60.0;
  double s = 0.55, v = 0.80;
  double c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.0) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  auto byte = [&](double t) { return static_cast<std::uint8_t>((t + m) * 255 + 0.5); };
  return {byte(r), byte(g), byte(b), 255};
}

std::vector<std::string> splitComma(const std::string& text) {
  // Empty text gives no parts at all, and a comma at the end adds none, while a,,b has an empty
  // part in the middle.
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) out.push_back(part);
  return out;
}

// UTF-8 to code points; invalid bytes are kept as they are.
std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // bytes to follow. 0xC3 0xA9 becomes (3 << 6) | 0x29 = 233.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    std::size_t j = 1;
    for (; j <= static_cast<std::size_t>(extra) && i + j < s.size(); ++j)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
    out.push_back(cp);
    i += j;
  }
  return out;
}

// The word in a frame line's SHAPE place: one of the old outlines (a panel, or the kind its name
// says) or a kind.
struct KindWord {
  const char* word;
  Kind kind;
  Shape shape;
  bool oldShape;  // rect, round or circle: the kind may come from the frame's name
  bool text;      // frames of this kind may carry a caption
  // The parameter names this kind accepts; readLook refuses others, so a misspelt key stops the
  // run instead of going unnoticed.
  std::vector<std::string> keys;

  bool takes(const std::string& key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
};

// The one table behind the parser's kinds, their keys and the list in the error text. A new kind
// needs a row here and a case in paintFrame. It is static, so pointers that kindWord returns stay
// valid.
const std::vector<KindWord>& kindWords() {
  static const std::vector<KindWord> words = {
      {"rect", Kind::Panel, Shape::Rect, true, true, {}},
      {"round", Kind::Panel, Shape::Round, true, true, {}},
      {"circle", Kind::Panel, Shape::Circle, true, true, {}},
      {"panel", Kind::Panel, Shape::Round, false, true, {"shape", "style"}},
      {"button", Kind::Button, Shape::Round, false, true, {"shape", "state"}},
      {"tab", Kind::Tab, Shape::Round, false, true, {"side"}},
      {"gauge", Kind::Gauge, Shape::Round, false, false, {"part"}},
      {"icon", Kind::Icon, Shape::Round, false, false, {"symbol", "badge", "count"}},
      {"text", Kind::Text, Shape::Round, false, true, {"style"}},
      {"piece", Kind::Piece, Shape::Round, false, false, {"art", "step"}},
      {"tile", Kind::Tile, Shape::Round, false, false, {"style"}},
      {"effect", Kind::Effect, Shape::Round, false, false, {"style", "frame", "frames", "first"}},
      {"missile", Kind::Missile, Shape::Round, false, false, {"style", "frame"}},
      {"trail", Kind::Trail, Shape::Round, false, false, {"frame", "frames"}},
      {"monster", Kind::Monster, Shape::Round, false, false, {"body", "pose", "badge"}},
      {"fence", Kind::Fence, Shape::Round, false, false, {"level", "state", "badge"}},
      {"scenery", Kind::Scenery, Shape::Rect, false, false, {"style", "theme", "band"}},
      {"logo", Kind::Logo, Shape::Rect, false, true, {"layer", "side"}},
  };
  return words;
}

const KindWord* kindWord(const std::string& word) {
  for (const KindWord& k : kindWords())
    if (word == k.word) return &k;
  return nullptr;
}

std::string kindList() {
  std::string out;
  for (const KindWord& k : kindWords())
    if (!k.oldShape) out += (out.empty() ? "" : ", ") + std::string(k.word);
  return out;
}

// A line that gives only an outline: its name may say what it is. Map bands and fog are
// scenery, buttons are buttons (the second image of a pair pressed); everything else stays a
// panel with its caption.
// The digits of `name` between prefix and ".png" when it is exactly prefix, three digits and
// ".png".
std::optional<std::string> numbered(const std::string& name, const std::string& prefix) {
  // The 7 is three digits plus ".png". The exact length also keeps the two map prefixes apart:
  // game_map_fog_012.png is too long to be a game_map_ name.
  if (name.size() != prefix.size() + 7 || !name.starts_with(prefix) || !name.ends_with(".png")) return std::nullopt;
  std::string digits = name.substr(prefix.size(), 3);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return digits;
}

// Runs only for lines that say rect, round or circle. It leaves shape alone, so a circle that
// turns out to be a button is still a circle. The button test ignores case; the map names and
// _002.png do not.
void inferKind(FrameDesc* f) {
  std::string lower = f->name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (auto band = numbered(f->name, "game_map_")) {
    f->kind = Kind::Scenery;
    f->params = {{"style", "map"}, {"band", *band}};
    f->caption.clear();
  } else if (numbered(f->name, "game_map_fog_")) {
    f->kind = Kind::Scenery;
    f->params = {{"style", "fog"}};
    f->caption.clear();
  } else if (lower.find("button") != std::string::npos || lower.find("_btn_") != std::string::npos) {
    f->kind = Kind::Button;
    if (f->name.ends_with("_002.png")) f->params["state"] = "pressed";
  }
}

bool soundKind(const std::string& word, SoundKind* kind) {
  static const std::map<std::string, SoundKind> kinds = {
      {"click", SoundKind::Click},   {"chime", SoundKind::Chime},         {"whoosh", SoundKind::Whoosh},
      {"hit", SoundKind::Hit},       {"explosion", SoundKind::Explosion}, {"heal", SoundKind::Heal},
      {"jingle", SoundKind::Jingle}, {"music", SoundKind::Music}};
  auto it = kinds.find(word);
  if (it == kinds.end()) return false;
  *kind = it->second;
  return true;
}

double toNumber(const std::string& text, double fallback) {
  try {
    // The whole text must be a number, so 1.5s gives the fallback just as an empty text does.
    std::size_t used = 0;
    double v = std::stod(text, &used);
    return used == text.size() ? v : fallback;
  } catch (...) {
    return fallback;
  }
}

// What a frame or an image looks like, from its words: size, kind, fill and caption, and the
// KEY=VALUE words from index `from` to `to` (unsubstituted). A reason when a word is malformed.
struct Look {
  FrameDesc base;
  const KindWord* kind = nullptr;
  bool autoFill = false;
  std::vector<std::pair<std::string, std::string>> params;
};
// Empty on success, otherwise the reason. Size, kind and fill stand in a row from index size;
// caption has its own index because a frame line has its sheets in between. The indices are not
// checked, so callers test the number of words first.
std::optional<std::string> readLook(const std::vector<std::string>& w, std::size_t size, std::size_t caption,
                                    std::size_t from, std::size_t to, Look* look) {
  if (!parseSize(w[size], &look->base.width, &look->base.height)) return "bad size \"" + w[size] + "\"";
  const std::string& kindWordText = w[size + 1];
  look->kind = kindWord(kindWordText);
  if (!look->kind) return "shape is rect, round or circle, or a kind: " + kindList();
  look->base.kind = look->kind->kind;
  look->base.shape = look->kind->shape;
  const std::string& fill = w[size + 2];
  look->autoFill = fill == "auto";
  if (!look->autoFill && !parseColour(fill, &look->base.fill)) return "bad colour \"" + fill + "\"";
  if (!look->kind->text && !w[caption].empty()) return "a " + kindWordText + " carries no caption";
  for (std::size_t i = from; i < to; ++i) {
    std::size_t eq = w[i].find('=');
    if (eq == std::string::npos || eq == 0) return "\"" + w[i] + "\" is no KEY=VALUE";
    std::string key = w[i].substr(0, eq);
    if (!look->kind->takes(key)) return "a " + kindWordText + " takes no \"" + key + "\"";
    look->params.emplace_back(key, w[i].substr(eq + 1));
  }
  return std::nullopt;
}

}  // namespace

std::string FrameDesc::param(const std::string& key, const std::string& fallback) const {
  // A key given with an empty value returns that empty value, not the fallback.
  auto it = params.find(key);
  return it == params.end() ? fallback : it->second;
}

int FrameDesc::number(const std::string& key, int fallback) const {
  auto it = params.find(key);
  if (it == params.end() || it->second.empty() || it->second.find_first_not_of("0123456789") != std::string::npos)
    return fallback;
  return std::stoi(it->second);
}

double SoundDesc::value(const std::string& key, double fallback) const {
  auto it = params.find(key);
  return it == params.end() ? fallback : toNumber(it->second, fallback);
}

std::string SoundDesc::param(const std::string& key, const std::string& fallback) const {
  auto it = params.find(key);
  return it == params.end() ? fallback : it->second;
}

// The pointer leads into the sheets vector, so adding a sheet may invalidate it; parseManifest
// uses it only as a yes or no.
const SheetDesc* Manifest::sheet(const std::string& plist) const {
  for (const SheetDesc& s : sheets)
    if (s.plist == plist) return &s;
  return nullptr;
}

std::vector<const FrameDesc*> Manifest::framesOf(const std::string& plist) const {
  std::vector<const FrameDesc*> out;
  for (const FrameDesc& f : frames)
    for (const std::string& s : f.sheets)
      if (s == plist) out.push_back(&f);
  return out;
}

// Takes the first group, expands the rest by recursion and joins each choice with each result.
// a{1,2}_{x,y} gives a1_x, a1_y, a2_x and a2_y, the left group changing slowest. Text without
// braces gives itself with no values; an unmatched brace gives nullopt.
std::optional<std::vector<Expansion>> expandPattern(const std::string& pattern) {
  std::size_t open = pattern.find('{');
  if (open == std::string::npos) {
    if (pattern.find('}') != std::string::npos) return std::nullopt;
    return std::vector<Expansion>{{pattern, {}}};
  }
  std::size_t close = pattern.find('}', open);
  if (close == std::string::npos) return std::nullopt;
  std::string group = pattern.substr(open + 1, close - open - 1);
  std::vector<std::string> choices;
  if (std::size_t dots = group.find(".."); dots != std::string::npos) {
    std::string lo = group.substr(0, dots), hi = group.substr(dots + 2);
    if (lo.empty() || hi.empty() || lo.find_first_not_of("0123456789") != std::string::npos ||
        hi.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    int a = std::stoi(lo), b = std::stoi(hi);
    if (b < a || b - a > 10000) return std::nullopt;
    for (int v = a; v <= b; ++v) {
      std::string t = std::to_string(v);
      // Padded to the width of the low end: {008..010} gives 008, 009, 010, while {8..10} gives 8,
      // 9, 10.
      if (t.size() < lo.size()) t.insert(0, lo.size() - t.size(), '0');
      choices.push_back(t);
    }
  } else {
    choices = splitComma(group);
    // An empty {} ends here.
    if (choices.empty()) return std::nullopt;
  }
  auto rest = expandPattern(pattern.substr(close + 1));
  if (!rest) return std::nullopt;
  std::vector<Expansion> out;
  for (const std::string& c : choices) {
    for (const Expansion& r : *rest) {
      Expansion e{pattern.substr(0, open) + c + r.text, {c}};
      // A group's own value goes before those of the groups to its right, so $1 in substitute is
      // the leftmost group.
      e.values.insert(e.values.end(), r.values.begin(), r.values.end());
      out.push_back(std::move(e));
    }
  }
  return out;
}

std::string substitute(const std::string& text, const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // $1 to $9 insert a group's value and $#1 drops its leading zeros: with 007, m$1 gives m007
    // and m$#1 gives m7, and 000 becomes 0. A value that is not all digits goes in unchanged, and
    // a number beyond the values given stays as typed. Inserted text is not scanned again.
    const bool plain = text[i] == '$' && i + 1 < text.size() && text[i + 1] == '#';
    const std::size_t digit = i + (plain ? 2 : 1);
    if (text[i] == '$' && digit < text.size() && text[digit] >= '1' && text[digit] <= '9') {
      std::size_t k = static_cast<std::size_t>(text[digit] - '1');
      if (k < values.size()) {
        std::string v = values[k];
        if (plain && v.find_first_not_of('0') != std::string::npos && v.find_first_not_of("0123456789") == v.npos)
          v.erase(0, v.find_first_not_of('0'));
        else if (plain && v.find_first_not_of('0') == std::string::npos && !v.empty())
          v = "0";
        out += v;
        i = digit;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::optional<Manifest> parseManifest(const std::string& text, std::string* error) {
  Manifest m;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // name -> index of its first frame, to reject two sizes for one name and duplicates in a sheet.
  std::map<std::string, std::size_t> byName;
  // lineNo is captured by reference, so the message names the line being read. Returning an empty
  // result lets each check leave with one statement.
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return std::optional<Manifest>();
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::vector<std::string> w;
    std::string why;
    // Only a # in the first column starts a comment; an indented one is taken as a word and fails
    // as an unknown line.
    if (raw.empty() || raw[0] == '#') continue;
    if (!splitWords(raw, &w, &why)) return fail(why);
    if (w.empty()) continue;
    const std::string& tag = w[0];
    if (tag == "sheet") {
      if (w.size() < 3 || w.size() > 4 || (w.size() == 4 && w[3] != "keep")) return fail("sheet PLIST TEXTURE [keep]");
      auto names = expandPattern(w[1]);
      if (!names) return fail("malformed sheet pattern");
      for (const Expansion& e : *names) {
        // The page name takes the pattern's values too, so a{1..2}.plist with a$1.png pairs a1
        // with a1 and a2 with a2. Without $1, the second sheet fails on the page already taken by
        // the first.
        SheetDesc s{e.text, substitute(w[2], e.values), w.size() == 4};
        if (m.sheet(s.plist)) return fail("sheet \"" + s.plist + "\" declared twice");
        for (const SheetDesc& other : m.sheets)
          if (other.texture == s.texture) return fail("page \"" + s.texture + "\" of two sheets");
        bool png = s.texture.ends_with(".png"), pvr = s.texture.ends_with(".pvr.ccz");
        if (!s.plist.ends_with(".plist") || (!png && !pvr)) return fail("a sheet is a .plist with a .png or .pvr.ccz");
        m.sheets.push_back(std::move(s));
      }
    } else if (tag == "frame") {
      if (w.size() < 7) return fail("frame NAME WxH SHAPE FILL SHEETS \"CAPTION\" [KEY=VALUE ...]");
      Look look;
      look.base.line = lineNo;
      if (auto bad = readLook(w, 2, 6, 7, w.size(), &look)) return fail(*bad);
      const FrameDesc& base = look.base;
      const KindWord* kind = look.kind;
      const bool autoFill = look.autoFill;
      const auto& params = look.params;
      auto names = expandPattern(w[1]);
      if (!names) return fail("malformed name pattern");
      for (const Expansion& e : *names) {
        FrameDesc f = base;
        f.name = e.text;
        f.autoFill = autoFill;
        // Frames from one pattern that share their first value share a colour: in
        // monster_{1..3}_{a,b}.png both frames with value 1 look alike. A name without a group is
        // its own key.
        if (autoFill) f.fill = colourFor(e.values.empty() ? e.text : e.values[0]);
        f.caption = substitute(w[6], e.values);
        for (const auto& [key, value] : params) f.params[key] = substitute(value, e.values);
        // This must follow the name, caption and params, since it reads the first and may replace
        // the others.
        if (kind->oldShape) inferKind(&f);
        for (const std::string& s : splitComma(substitute(w[5], e.values))) {
          // The lookup sees just the sheets read so far, so a sheet line further down does not
          // count.
          if (!m.sheet(s)) return fail("frame \"" + f.name + "\" names the undeclared sheet \"" + s + "\"");
          f.sheets.push_back(s);
        }
        if (f.sheets.empty()) return fail("frame \"" + f.name + "\" has no sheet");
        // A name may come back on another line for another sheet, with the same size. Each listing
        // is stored as a frame of its own, and byName keeps the first.
        auto it = byName.find(f.name);
        if (it != byName.end()) {
          const FrameDesc& first = m.frames[it->second];
          if (first.width != f.width || first.height != f.height)
            return fail("\"" + f.name + "\" listed again with another size (first on line " +
                        std::to_string(first.line) + ")");
          // All earlier listings are compared, not just the first: a third one could share a sheet
          // with the second.
          for (const FrameDesc& other : m.frames)
            if (other.name == f.name)
              for (const std::string& s : other.sheets)
                for (const std::string& t : f.sheets)
                  if (s == t) return fail("\"" + f.name + "\" listed twice in \"" + s + "\"");
        } else {
          // An index rather than a pointer, because frames may reallocate as it grows.
          byName[f.name] = m.frames.size();
        }
        m.frames.push_back(std::move(f));
      }
    } else if (tag == "image") {
      if (w.size() < 6) return fail("image FILE WxH KIND FILL \"CAPTION\" [KEY=VALUE ...] [keep]");
      ImageDesc image;
      // A last word of keep is a mark, not a parameter, so readLook has to stop before it;
      // otherwise it would be refused for having no =.
      image.keep = w.size() > 6 && w.back() == "keep";
      Look look;
      look.base.line = lineNo;
      if (auto bad = readLook(w, 2, 5, 6, image.keep ? w.size() - 1 : w.size(), &look)) return fail(*bad);
      if (look.autoFill) return fail("an image gives its own colour");
      FrameDesc& f = image.frame;
      f = look.base;
      f.name = w[1];
      f.caption = w[5];
      for (const auto& [key, value] : look.params) f.params[key] = value;
      if (look.kind->oldShape) inferKind(&f);
      // A name with .. or a leading slash could lead out of the resource folder.
      if (!f.name.ends_with(".png") || f.name.find("..") != std::string::npos || f.name.starts_with("/"))
        return fail("an image is a .png under the resource folder");
      for (const ImageDesc& other : m.images)
        if (other.frame.name == f.name) return fail("image \"" + f.name + "\" listed twice");
      for (const SheetDesc& sheet : m.sheets)
        if (sheet.texture == f.name) return fail("image \"" + f.name + "\" is a sheet's page");
      m.images.push_back(std::move(image));
    } else if (tag == "sound") {
      if (w.size() < 4) return fail("sound FILE KIND SECONDS [KEY=VALUE ...] [keep]");
      SoundDesc d;
      d.line = lineNo;
      d.file = w[1];
      if (!d.file.starts_with("Sound/") || !d.file.ends_with(".mp3")) return fail("a sound is a Sound/....mp3");
      if (!soundKind(w[2], &d.kind))
        return fail("sound kind is click, chime, whoosh, hit, explosion, heal, jingle or music");
      d.seconds = toNumber(w[3], 0);
      // Written as a negated range so that NaN, which std::stod accepts, fails too. A length that
      // is no number has become 0 and fails here as well.
      if (!(d.seconds >= 0.02 && d.seconds <= 120)) return fail("sound length 0.02 to 120 seconds");
      for (std::size_t i = 4; i < w.size(); ++i) {
        if (i + 1 == w.size() && w[i] == "keep") {
          d.keep = true;
          break;
        }
        std::size_t eq = w[i].find('=');
        if (eq == std::string::npos || eq == 0) return fail("\"" + w[i] + "\" is no KEY=VALUE");
        d.params[w[i].substr(0, eq)] = w[i].substr(eq + 1);
      }
      for (const SoundDesc& other : m.sounds)
        if (other.file == d.file) return fail("sound \"" + d.file + "\" listed twice");
      m.sounds.push_back(std::move(d));
    } else if (tag == "font") {
      if (w.size() < 5 || w.size() > 6 || (w.size() == 6 && w[5] != "keep"))
        return fail("font FNT PIXELSIZE FILL \"CHARACTERS\" [keep]");
      FontDesc f;
      f.keep = w.size() == 6;
      f.fnt = w[1];
      try {
        f.pixelSize = std::stoi(w[2]);
      } catch (...) {
        f.pixelSize = 0;
      }
      if (f.pixelSize < 6 || f.pixelSize > 200) return fail("font pixel size 6 to 200");
      if (!parseColour(w[3], &f.fill)) return fail("bad colour \"" + w[3] + "\"");
      f.characters = decodeUtf8(w[4]);
      if (!f.fnt.ends_with(".fnt") || f.characters.empty()) return fail("a font is a .fnt with characters");
      m.fonts.push_back(std::move(f));
    } else if (tag == "particle") {
      if (w.size() < 4 || w.size() > 5 || (w.size() == 5 && w[4] != "keep"))
        return fail("particle PLIST COLOUR KIND [keep]");
      ParticleDesc p;
      p.keep = w.size() == 5;
      p.plist = w[1];
      if (!parseColour(w[2], &p.colour)) return fail("bad colour \"" + w[2] + "\"");
      if (w[3] == "burst")
        p.kind = ParticleKind::Burst;
      else if (w[3] == "spark")
        p.kind = ParticleKind::Spark;
      else if (w[3] == "drift")
        p.kind = ParticleKind::Drift;
      else
        return fail("particle kind is burst, spark or drift");
      if (!p.plist.ends_with(".plist")) return fail("a particle file is a .plist");
      m.particles.push_back(std::move(p));
    } else {
      return fail("unknown line \"" + tag + "\"");
    }
  }
  return m;
}

std::optional<Manifest> loadManifest(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read \"" + path + "\"";
    return std::nullopt;
  }
  std::stringstream all;
  // An empty file gives empty text, which parses to a manifest with no entries rather than an
  // error.
  all << in.rdbuf();
  return parseManifest(all.str(), error);
}

}  // namespace artgen
