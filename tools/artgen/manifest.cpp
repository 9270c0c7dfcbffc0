#include "manifest.h"

#include <cmath>
#include <fstream>
#include <map>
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
    words->push_back(word);
  }
  return true;
}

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
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    std::size_t j = 1;
    for (; j <= static_cast<std::size_t>(extra) && i + j < s.size(); ++j)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
    out.push_back(cp);
    i += j;
  }
  return out;
}

}  // namespace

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
      if (t.size() < lo.size()) t.insert(0, lo.size() - t.size(), '0');
      choices.push_back(t);
    }
  } else {
    choices = splitComma(group);
    if (choices.empty()) return std::nullopt;
  }
  auto rest = expandPattern(pattern.substr(close + 1));
  if (!rest) return std::nullopt;
  std::vector<Expansion> out;
  for (const std::string& c : choices) {
    for (const Expansion& r : *rest) {
      Expansion e{pattern.substr(0, open) + c + r.text, {c}};
      e.values.insert(e.values.end(), r.values.begin(), r.values.end());
      out.push_back(std::move(e));
    }
  }
  return out;
}

std::string substitute(const std::string& text, const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      std::size_t k = static_cast<std::size_t>(text[i + 1] - '1');
      if (k < values.size()) {
        out += values[k];
        ++i;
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
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return std::optional<Manifest>();
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::vector<std::string> w;
    std::string why;
    if (raw.empty() || raw[0] == '#') continue;
    if (!splitWords(raw, &w, &why)) return fail(why);
    if (w.empty()) continue;
    const std::string& tag = w[0];
    if (tag == "sheet") {
      if (w.size() < 3 || w.size() > 4 || (w.size() == 4 && w[3] != "keep")) return fail("sheet PLIST TEXTURE [keep]");
      auto names = expandPattern(w[1]);
      if (!names) return fail("malformed sheet pattern");
      for (const Expansion& e : *names) {
        SheetDesc s{e.text, substitute(w[2], e.values), w.size() == 4};
        if (m.sheet(s.plist)) return fail("sheet \"" + s.plist + "\" declared twice");
        for (const SheetDesc& other : m.sheets)
          if (other.texture == s.texture) return fail("page \"" + s.texture + "\" of two sheets");
        bool png = s.texture.ends_with(".png"), pvr = s.texture.ends_with(".pvr.ccz");
        if (!s.plist.ends_with(".plist") || (!png && !pvr)) return fail("a sheet is a .plist with a .png or .pvr.ccz");
        m.sheets.push_back(std::move(s));
      }
    } else if (tag == "frame") {
      if (w.size() != 7) return fail("frame NAME WxH SHAPE FILL SHEETS \"CAPTION\"");
      FrameDesc base;
      base.line = lineNo;
      if (!parseSize(w[2], &base.width, &base.height)) return fail("bad size \"" + w[2] + "\"");
      if (w[3] == "rect")
        base.shape = Shape::Rect;
      else if (w[3] == "round")
        base.shape = Shape::Round;
      else if (w[3] == "circle")
        base.shape = Shape::Circle;
      else
        return fail("shape is rect, round or circle");
      bool autoFill = w[4] == "auto";
      if (!autoFill && !parseColour(w[4], &base.fill)) return fail("bad colour \"" + w[4] + "\"");
      auto names = expandPattern(w[1]);
      if (!names) return fail("malformed name pattern");
      for (const Expansion& e : *names) {
        FrameDesc f = base;
        f.name = e.text;
        if (autoFill) f.fill = colourFor(e.values.empty() ? e.text : e.values[0]);
        f.caption = substitute(w[6], e.values);
        for (const std::string& s : splitComma(substitute(w[5], e.values))) {
          if (!m.sheet(s)) return fail("frame \"" + f.name + "\" names the undeclared sheet \"" + s + "\"");
          f.sheets.push_back(s);
        }
        if (f.sheets.empty()) return fail("frame \"" + f.name + "\" has no sheet");
        auto it = byName.find(f.name);
        if (it != byName.end()) {
          const FrameDesc& first = m.frames[it->second];
          if (first.width != f.width || first.height != f.height)
            return fail("\"" + f.name + "\" listed again with another size (first on line " +
                        std::to_string(first.line) + ")");
          for (const FrameDesc& other : m.frames)
            if (other.name == f.name)
              for (const std::string& s : other.sheets)
                for (const std::string& t : f.sheets)
                  if (s == t) return fail("\"" + f.name + "\" listed twice in \"" + s + "\"");
        } else {
          byName[f.name] = m.frames.size();
        }
        m.frames.push_back(std::move(f));
      }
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
  all << in.rdbuf();
  return parseManifest(all.str(), error);
}

}  // namespace artgen
