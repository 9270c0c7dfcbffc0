/*
 * Decodes UTF-8, breaks it into measured lines and places those lines in a box. The steps run in
 * that order: layoutText fills glyph positions, widths and the text size, and alignLayout then
 * sets each line's x and top from them. Font data comes in through TextMetrics alone, so any font
 * that implements it can be laid out.
 */
#include "eng/text_layout.h"

#include <algorithm>

namespace eng {

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  while (p < end) {
    unsigned char b = *p;
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    // A stray continuation byte or a sequence cut off by the end of the text is rejected here, so
    // the loop below never reads past end.
    if (extra < 0 || end - p <= extra) {
      out.push_back(U'\uFFFD');
      ++p;
      continue;
    }
    // The mask keeps the lead byte's payload, and each following byte adds six bits: E2 82 AC
    // gives 0x2, then 0x82, then 0x20AC.
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (p[i] & 0x3F);
    }
    // Smallest value allowed for each sequence length. It rejects overlong forms such as C0 80,
    // which would decode to 0.
    static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (!ok || c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(U'\uFFFD');
      // Only one byte is skipped, so a valid character starting at the next byte is still found.
      ++p;
      continue;
    }
    out.push_back(c);
    p += extra + 1;
  }
  return out;
}

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Ideographs and kana: a line may break before and after each.
bool breaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF && c != 0x3000) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Pen positions and width (trailing spaces excluded) of a run of codepoints.
LaidLine measure(const std::u32string& run, const TextMetrics& m) {
  LaidLine line;
  line.glyphs.reserve(run.size());
  float pen = 0;
  float visible = 0;
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (i > 0) pen += m.kerning(run[i - 1], run[i]);
    line.glyphs.push_back({run[i], pen});
    pen += m.advance(run[i]);
    // Width follows the pen up to the last character that is not a space, while trailing spaces
    // still get glyphs.
    if (!isSpace(run[i])) visible = pen;
  }
  line.width = visible;
  return line;
}

// Greedy wrapping with the pen kept as characters are added. With advances of 10, no kerning and
// maxWidth 50, "ab cdef" overflows at e (60): the line is cut after the space, "ab " goes out with
// width 20, and "cd" continues as the next line.
void breakParagraph(const std::u32string& para, const TextMetrics& m, float maxWidth, std::vector<LaidLine>& out) {
  if (maxWidth <= 0) {
    out.push_back(measure(para, m));
    return;
  }
  std::u32string line;
  std::size_t breakAt = 0;  // where the next line may start (0: no break yet)
  float pen = 0;
  for (char32_t c : para) {
    if (!line.empty() && breaksAnywhere(c) && !isSpace(line.back())) breakAt = line.size();
    float next = pen + (line.empty() ? 0 : m.kerning(line.back(), c)) + m.advance(c);
    // A space never forces a break, so spaces may hang past the edge; they do not count in the
    // line's width.
    if (!isSpace(c) && !line.empty() && next > maxWidth) {
      // Too wide: end the line at the last break, or before c when the word fills the line.
      std::size_t cut = breakAt > 0 ? breakAt : line.size();
      out.push_back(measure(line.substr(0, cut), m));
      line.erase(0, cut);
      breakAt = 0;
      // A remainder that alone is too wide breaks between characters.
      LaidLine rest = measure(line, m);
      while (line.size() > 1 && rest.width > maxWidth) {
        // Starting at 1 guarantees progress even when a single glyph is wider than maxWidth.
        std::size_t fit = 1;
        while (fit < line.size() && rest.glyphs[fit].x + m.advance(line[fit]) <= maxWidth) ++fit;
        out.push_back(measure(line.substr(0, fit), m));
        line.erase(0, fit);
        rest = measure(line, m);
      }
      // The remainder now starts at 0 and has lost its kerning with the removed text, so the pen
      // is rebuilt from the fresh measurement.
      pen = line.empty() ? 0 : rest.glyphs.back().x + m.advance(line.back());
      next = pen + (line.empty() ? 0 : m.kerning(line.back(), c)) + m.advance(c);
    }
    line.push_back(c);
    pen = next;
    if (isSpace(c) || breaksAnywhere(c)) breakAt = line.size();
  }
  // Pushed even when empty, so a blank paragraph still takes up a line.
  out.push_back(measure(line, m));
}

}  // namespace

TextLayout layoutText(const std::u32string& text, const TextMetrics& metrics, float maxWidth) {
  TextLayout layout;
  // Empty text has no lines at all, whereas "a\n" has two, the second one empty.
  if (text.empty()) return layout;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find(U'\n', start);
    std::u32string para = text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
    // Drops the carriage return of a "\r\n" ending so that it is not laid out as a glyph.
    if (!para.empty() && para.back() == U'\r') para.pop_back();
    breakParagraph(para, metrics, maxWidth, layout.lines);
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  float widest = 0;
  for (const LaidLine& l : layout.lines) widest = std::max(widest, l.width);
  layout.textSize = Size(widest, metrics.lineHeight() * static_cast<float>(layout.lines.size()));
  return layout;
}

void alignLayout(TextLayout& layout, Size box, TextHAlignment h, TextVAlignment v, float lineHeight, float inset) {
  const float innerW = box.width - 2 * inset;
  const float innerH = box.height - 2 * inset;
  const float textH = layout.textSize.height;
  float top = box.height - inset;  // TextVAlignment::Top
  // Text 40 high in a box of 100 with no inset starts at 70 and ends at 30, leaving 30 on both
  // sides.
  if (v == TextVAlignment::Center) top = inset + (innerH + textH) * 0.5f;
  if (v == TextVAlignment::Bottom) top = inset + textH;
  for (LaidLine& line : layout.lines) {
    float x = inset;
    if (h == TextHAlignment::Center) x = inset + (innerW - line.width) * 0.5f;
    if (h == TextHAlignment::Right) x = inset + innerW - line.width;
    line.x = x;
    line.top = top;
    // y points up, so each following line sits lower.
    top -= lineHeight;
  }
}

}  // namespace eng
