/*
 * Turns a packed page into the bytes of its files and puts bytes on disk. sheetPlist appends the
 * frame list as text in document order and sends names through xmlEscape, while pngBytes and
 * pvrCczBytes encode an image in memory. A failed encoding comes back as an empty optional and a
 * failed save as false with a message, so encoding and saving stay separate steps for the caller
 * to join. The functions keep no state between calls.
 */
#include "sheet_writer.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "eng/image/png_codec.h"

namespace artgen {

namespace {

// Emits the lowest byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02
// 01. The PVR header is built from these.
void putLe32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Highest byte first, as the CCZ header needs: a size of 300 becomes 00 00 01 2C.
void putBe32(std::string& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string rect(int x, int y, int w, int h) {
  return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
         "}}";
}

}  // namespace

std::string xmlEscape(const std::string& text) {
  std::string out;
  // One pass over the input, so the ampersand of an inserted entity is not escaped again.
  // Multi-byte UTF-8 characters pass whole, since their bytes are 0x80 or above and match no case.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string sheetPlist(const std::vector<PlacedFrame>& frames, const std::string& textureFile, int pageW, int pageH) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const PlacedFrame& f : frames) {
    // Each axis falls back to the trimmed size by itself when its box size is zero or less.
    const int sw = f.sourceWidth > 0 ? f.sourceWidth : f.width, sh = f.sourceHeight > 0 ? f.sourceHeight : f.height;
    // The offset of the trimmed rectangle's centre from the box's centre, y up; halves written as
    // such.
    const int ox2 = 2 * f.left + f.width - sw, oy2 = sh - 2 * f.top - f.height;
    // Takes twice the offset, so the sums stay in integers. -1 divides to 0 and loses its sign,
    // hence the extra minus for "-0.5"; -3 gives "-1.5" without it.
    auto half = [](int twice) {
      std::string t = std::to_string(twice / 2);
      if (twice % 2 != 0) t = (twice < 0 && twice / 2 == 0 ? "-" : "") + t + ".5";
      return t;
    };
    s += "    <key>" + xmlEscape(f.name) + "</key>\n    <dict>\n";
    s += "      <key>frame</key><string>" + rect(f.x, f.y, f.width, f.height) + "</string>\n";
    // With sw 10, left 1 and width 4, ox2 is -4 and the text is -2. With sh 10, top 1 and height
    // 3, oy2 is 5 and the text is 2.5.
    s += "      <key>offset</key><string>{" + half(ox2) + "," + half(oy2) + "}</string>\n";
    s += "      <key>rotated</key><false/>\n";
    s += "      <key>sourceColorRect</key><string>" + rect(f.left, f.top, f.width, f.height) + "</string>\n";
    s += "      <key>sourceSize</key><string>{" + std::to_string(sw) + "," + std::to_string(sh) +
         "}</string>\n    </dict>\n";
  }
  s += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
  s += "    <key>format</key><integer>2</integer>\n";
  s += "    <key>realTextureFileName</key><string>" + xmlEscape(textureFile) + "</string>\n";
  s += "    <key>size</key><string>{" + std::to_string(pageW) + "," + std::to_string(pageH) + "}</string>\n";
  s += "    <key>textureFileName</key><string>" + xmlEscape(textureFile) + "</string>\n";
  s += "  </dict>\n</dict>\n</plist>\n";
  return s;
}

std::optional<std::string> pngBytes(const eng::Image& image) { return eng::encodePng(image); }

std::optional<std::string> pvrCczBytes(const eng::Image& image) {
  std::string pvr;
  putLe32(pvr, 0x03525650);  // "PVR\3"
  putLe32(pvr, 0);           // flags: straight alpha
  putLe32(pvr, 0x61626772);  // channel names "rgba"...
  putLe32(pvr, 0x08080808);  // ...8 bits each
  putLe32(pvr, 0);           // colour space: linear
  putLe32(pvr, 0);           // channel type: unsigned normalised byte
  // PVR v3 stores height ahead of width; swapped, a page that is not square would be misread.
  putLe32(pvr, static_cast<std::uint32_t>(image.height));
  putLe32(pvr, static_cast<std::uint32_t>(image.width));
  putLe32(pvr, 1);  // depth
  putLe32(pvr, 1);  // surfaces
  putLe32(pvr, 1);  // faces
  putLe32(pvr, 1);  // mipmap levels
  putLe32(pvr, 0);  // metadata bytes
  // Pixels follow the 52-byte header as they are, so they must already be rows of R, G, B, A bytes
  // matching the size written above.
  pvr.append(reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size());

  // The worst-case size goes in as the buffer's capacity; compress2 replaces it with the length
  // used, and the resize cuts the rest off.
  uLongf packedSize = compressBound(static_cast<uLong>(pvr.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(pvr.data()),
                static_cast<uLong>(pvr.size()), Z_BEST_COMPRESSION) != Z_OK)
    return std::nullopt;
  packed.resize(packedSize);
  std::string out = "CCZ!";
  out.push_back(0);  // compression: zlib
  out.push_back(0);
  out.push_back(0);  // version 2
  out.push_back(2);
  putBe32(out, 0);  // reserved
  // The length before compression, PVR header included, so a reader can allocate before inflating.
  putBe32(out, static_cast<std::uint32_t>(pvr.size()));
  return out + packed;
}

bool writeFile(const std::string& path, const std::string& bytes, std::string* error) {
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A stream that did not open stays failed through the write, so this test covers both. It also
  // catches folders that could not be made, as ec is not read.
  if (!out) {
    *error = "cannot write \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace artgen
