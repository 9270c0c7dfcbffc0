/*
 * Builds small PNG, JPEG, PVR and CCZ files in memory, passes them to the engine's decoder and
 * compares the size, the pixels and the log lines that come back. The builders write header fields
 * by hand at fixed byte offsets, so a test can state one format detail or spoil one. Good files
 * must decode to premultiplied RGBA without an "image:" log line. Files that cannot be decoded
 * must give no image and one log line, so the table tests clear the shared log before each case.
 */
#include "eng/image/image_decoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "eng/image/png_codec.h"
#include "eng/image/pvr_decoder.h"
#include "engine/nodes/image_bytes.h"
#include "support/engine_test.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// 3 x 2 straight RGBA: a row of red, green, half-transparent blue over a row of white, black, clear.
eng::Image sample() {
  // The pixels are straight, four bytes each, 3 * 2 * 4 = 24 in all. The clear pixel has colour 9,
  // 9, 9 on purpose: premultiplying must turn it into zeros, which a black clear pixel would not
  // show.
  eng::Image img;
  img.width = 3;
  img.height = 2;
  img.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 255, 255, 255, 255, 0, 0, 0, 255, 9, 9, 9, 0};
  return img;
}

// Uses the engine's own encoder, so decoding the result is a round trip. The encoder's result is
// dereferenced at once, so img must be one it can encode.
Bytes pngBytes(const eng::Image& img) {
  std::string s = *eng::encodePng(img);
  return Bytes(s.begin(), s.end());
}

// A JPEG of a w x h colour, solid or busy (tw::nodes::jpegBytes).
Bytes jpegBytes(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, bool busy = false) {
  const std::string s = tw::nodes::jpegBytes(w, h, r, g, b, busy);
  return Bytes(s.begin(), s.end());
}

// Writes v least significant byte first, as the PVR headers need: 0x01020304 is stored as 04 03 02
// 01. It overwrites and does not grow b, so at + 4 must not exceed the size.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A v3 PVR of w x h with the given 64-bit pixel format, flags and raw pixel bytes.
Bytes pvr3(std::uint32_t w, std::uint32_t h, std::uint64_t format, std::uint32_t flags, const Bytes& pixels) {
  // The v3 header is 52 bytes. Starting from zeros leaves the fields not written below, the colour
  // space at 16 and the channel type at 20, at 0.
  Bytes b(52, 0);
  std::memcpy(b.data(), "PVR\3", 4);
  put32(b, 4, flags);
  // The format is one little-endian 64-bit value, so its low half goes first. For
  // 0x0808080861626772 the bytes read 'r', 'g', 'b', 'a', 8, 8, 8, 8: the channel names, then the
  // bits of each.
  put32(b, 8, static_cast<std::uint32_t>(format));
  put32(b, 12, static_cast<std::uint32_t>(format >> 32));
  // Height comes before width in the header. Swapping them would still pass for square pictures
  // but turn the 2 x 1 cases into 1 x 2.
  put32(b, 24, h);
  put32(b, 28, w);
  put32(b, 32, 1);
  put32(b, 36, 1);
  put32(b, 40, 1);
  put32(b, 44, 1);
  // No metadata, so the pixels begin right after the header, at byte 52.
  put32(b, 48, 0);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// A legacy v2 PVR with the given pixel type byte.
Bytes pvr2(std::uint32_t w, std::uint32_t h, std::uint32_t type, const Bytes& pixels) {
  // The v2 header is also 52 bytes, but it opens with its own length and carries its "PVR!" tag at
  // byte 44, so the two versions are told apart by different fields.
  Bytes b(52, 0);
  put32(b, 0, 52);
  put32(b, 4, h);
  put32(b, 8, w);
  put32(b, 16, type);
  put32(b, 20, static_cast<std::uint32_t>(pixels.size()));
  std::memcpy(b.data() + 44, "PVR!", 4);
  put32(b, 48, 1);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// Wraps bytes in the 16-byte "CCZ!" header and a zlib stream.
Bytes ccz(const Bytes& inner) {
  // compressBound gives the room needed in the worst case. compress then sets size to the bytes
  // really written, and the resize drops the unused tail, which would otherwise follow the stream.
  uLongf size = compressBound(static_cast<uLong>(inner.size()));
  Bytes z(size);
  compress(z.data(), &size, inner.data(), static_cast<uLong>(inner.size()));
  z.resize(size);
  // After the tag come compression type 0 (zlib), version 2 and four reserved bytes, the numbers
  // big-endian. The unpacked length follows at byte 12: a payload of 116 bytes is written as 00 00
  // 00 74.
  Bytes b = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0};
  auto n = static_cast<std::uint32_t>(inner.size());
  b.insert(b.end(), {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                     static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
  b.insert(b.end(), z.begin(), z.end());
  return b;
}

// Widens the channels to int so that they compare with plain lists and a failed check prints
// numbers instead of characters.
std::vector<int> pixel(const eng::Image& img, int x, int y) {
  const std::uint8_t* p = img.at(x, y);
  return {p[0], p[1], p[2], p[3]};
}

class ImageDecoderTest : public tw::EngineTest {};

TEST_F(ImageDecoderTest, PngDecodesToPremultipliedRgbaTopRowFirst) {
  auto img = eng::decodeImage(pngBytes(sample()), "a.png");
  ASSERT_TRUE(img.has_value());
  EXPECT_EQ(img->width, 3);
  EXPECT_EQ(img->height, 2);
  EXPECT_TRUE(img->premultiplied);
  EXPECT_EQ(pixel(*img, 0, 0), (std::vector<int>{255, 0, 0, 255}));
  // Half-transparent blue after premultiplying: 255 * 128 / 255 = 128.
  EXPECT_EQ(pixel(*img, 2, 0), (std::vector<int>{0, 0, 128, 128}));
  EXPECT_EQ(pixel(*img, 0, 1), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(pixel(*img, 2, 1), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(env.logCount("image:"), 0);
}

// The writer has to undo the premultiplication. If it stored (0, 0, 128, 128) as it stands, the
// decoder would multiply once more and return blue 64, so the comparison below would fail.
TEST_F(ImageDecoderTest, PremultipliedPixelsAreWrittenToPngStraight) {
  eng::Image img = sample();
  img.premultiply();
  std::string path = env.writablePath() + "p.png";
  ASSERT_TRUE(eng::writePng(img, path));
  auto back = eng::loadImageFile(path);
  ASSERT_TRUE(back.has_value());
  // Read back (and premultiplied again by the decoder): the same pixels.
  EXPECT_EQ(back->pixels, img.pixels);
}

TEST_F(ImageDecoderTest, JpegDecodesToOpaqueRgba) {
  auto img = eng::decodeImage(jpegBytes(16, 8, 200, 40, 90), "b.jpg");
  ASSERT_TRUE(img.has_value());
  EXPECT_EQ(img->width, 16);
  EXPECT_EQ(img->height, 8);
  std::vector<int> p = pixel(*img, 5, 5);
  // JPEG is lossy, so the colours get a tolerance of 3. Alpha is not stored in the file and must
  // be exactly 255.
  EXPECT_NEAR(p[0], 200, 3);
  EXPECT_NEAR(p[1], 40, 3);
  EXPECT_NEAR(p[2], 90, 3);
  EXPECT_EQ(p[3], 255);
}

TEST_F(ImageDecoderTest, PvrLayoutsDecodeToRgba) {
  struct Case {
    const char* name;
    Bytes file;
    std::vector<int> first;   // pixel (0, 0), premultiplied
    std::vector<int> second;  // pixel (1, 0)
  };
  // 0xF00F: red, opaque; 0x0F08: green at alpha 8/15. 565: 0xF800 red, 0x001F blue.
  Bytes p4444 = {0x0F, 0xF0, 0x08, 0x0F};
  // Each 16-bit pixel is stored low byte first: 0x00, 0xF8 is 0xF800. In the 4444 data above,
  // alpha 8 widens to 8 * 17 = 136, and full green premultiplied by it is 136 too.
  Bytes p565 = {0x00, 0xF8, 0x1F, 0x00};
  // The second pixel has colour but alpha 0. It must come out as zeros, except where flag 2 marks
  // the data as premultiplied already and the bytes are kept.
  Bytes p8888 = {10, 20, 30, 255, 200, 100, 50, 0};
  std::vector<Case> cases = {
      {"v3 rgba8888", pvr3(2, 1, 0x0808080861626772ull, 0, p8888), {10, 20, 30, 255}, {0, 0, 0, 0}},
      {"v3 rgba4444", pvr3(2, 1, 0x0404040461626772ull, 0, p4444), {255, 0, 0, 255}, {0, 136, 0, 136}},
      {"v3 rgb565", pvr3(2, 1, 0x0005060500626772ull, 0, p565), {255, 0, 0, 255}, {0, 0, 255, 255}},
      {"v3 premultiplied flag kept", pvr3(2, 1, 0x0808080861626772ull, 2, p8888), {10, 20, 30, 255}, {200, 100, 50, 0}},
      {"v2 rgba8888", pvr2(2, 1, 0x12, p8888), {10, 20, 30, 255}, {0, 0, 0, 0}},
      {"v2 rgba4444", pvr2(2, 1, 0x10, p4444), {255, 0, 0, 255}, {0, 136, 0, 136}},
      {"v2 rgb565", pvr2(2, 1, 0x13, p565), {255, 0, 0, 255}, {0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    // Both forms are decoded under the same ".pvr.ccz" name, so the bare PVR decodes only if the
    // content, not the extension, decides the format.
    for (bool wrapped : {false, true}) {
      auto img = eng::decodeImage(wrapped ? ccz(c.file) : c.file, "t.pvr.ccz");
      ASSERT_TRUE(img.has_value()) << c.name << (wrapped ? " in ccz" : "");
      EXPECT_EQ(img->width, 2) << c.name;
      EXPECT_EQ(img->height, 1) << c.name;
      EXPECT_EQ(pixel(*img, 0, 0), c.first) << c.name;
      EXPECT_EQ(pixel(*img, 1, 0), c.second) << c.name;
    }
  }
  EXPECT_EQ(env.logCount("image:"), 0);
}

TEST_F(ImageDecoderTest, DamagedFilesGiveOneClearLogLineAndNoImage) {
  Bytes png = pngBytes(sample());
  // Half the file still starts with the PNG signature, so it must be reported as a damaged PNG and
  // not as an unknown type.
  Bytes pngCut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  Bytes pngCrc = png;
  pngCrc[40] ^= 0x5A;  // inside the image data chunk
  Bytes jpeg = jpegBytes(64, 64, 1, 2, 3);
  Bytes jpegGarbled = jpeg;
  // Bytes 0 and 1 stay, so the file is still recognised as a JPEG, while the tables and headers
  // after them are lost.
  for (std::size_t i = 2; i < 200; ++i) jpegGarbled[i] = 0xFF;
  Bytes cczFile = ccz(pvr3(4, 4, 0x0808080861626772ull, 0, Bytes(64, 7)));
  // Cuts into the end of the zlib stream; the 16-byte header stays whole and still declares the
  // full length.
  Bytes cczCut(cczFile.begin(), cczFile.begin() + static_cast<std::ptrdiff_t>(cczFile.size() - 10));
  // Ten bytes hold the "CCZ!" tag but end before the length field at byte 12.
  Bytes cczHeaderOnly(cczFile.begin(), cczFile.begin() + 10);
  // A 64 x 64 picture of four bytes a pixel needs 16384 bytes; 100 are there.
  Bytes pvrShort = pvr3(64, 64, 0x0808080861626772ull, 0, Bytes(100, 1));
  Bytes cczHuge = cczFile;
  cczHuge[12] = 0x7F;  // declares a payload of about 2 GB
  Bytes pvrOdd = pvr3(2, 2, 0x1234ull, 0, Bytes(16, 0));
  struct Case {
    const char* name;
    Bytes bytes;
    const char* line;
  };
  std::vector<Case> cases = {
      {"truncated png", pngCut, "image: \"x\" is a damaged PNG"},
      {"png with a bad checksum", pngCrc, "image: \"x\" is a damaged PNG"},
      {"garbled jpeg", jpegGarbled, "image: \"x\" is a damaged JPEG"},
      {"truncated ccz", cczCut, "image: \"x\" has a damaged or truncated CCZ payload"},
      {"ccz header cut", cczHeaderOnly, "image: \"x\" is not a CCZ file (truncated header)"},
      {"ccz payload too large", cczHuge, "image: \"x\" declares a CCZ payload"},
      {"pvr pixels cut", pvrShort, "image: \"x\" is a truncated PVR"},
      {"pvr format unknown", pvrOdd, "image: \"x\" has an unsupported PVR pixel format"},
      {"not an image", Bytes{'h', 'e', 'l', 'l', 'o'}, "image: \"x\" is not a PNG, JPEG or PVR image"},
      {"empty", Bytes{}, "image: \"x\" is not a PNG, JPEG or PVR image"},
  };
  for (const Case& c : cases) {
    env.clearLog();
    EXPECT_FALSE(eng::decodeImage(c.bytes, "x").has_value()) << c.name;
    // Asserts so that the next check never indexes an empty list.
    ASSERT_EQ(env.logLines().size(), 1u) << c.name;
    // rfind with position 0 returns 0 exactly when the log line starts with the expected text, so
    // whatever follows it, such as a reason, is left open.
    EXPECT_EQ(env.logLines()[0].rfind(c.line, 0), 0u) << c.name << ": " << env.logLines()[0];
  }
}

// The big-endian counterpart of put32, for PNG fields and the CCZ length.
void put32be(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// The PNG with its header saying w x h (its pixel data unchanged, so too short for that size).
Bytes pngClaiming(std::uint32_t w, std::uint32_t h) {
  Bytes b = pngBytes(sample());
  // The width sits at byte 16: 8 bytes of signature, 4 of chunk length and 4 of chunk type come
  // before it.
  put32be(b, 16, w);
  put32be(b, 20, h);
  // The checksum has to match the new size. With the old one the header would count as damaged,
  // and the size check would not be what refuses the picture.
  put32be(b, 29, static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17)));  // "IHDR" and its 13 bytes
  return b;
}

// The JPEG with its frame header saying w x h.
Bytes jpegClaiming(unsigned w, unsigned h) {
  Bytes b = jpegBytes(16, 16, 9, 9, 9);
  // Finds the baseline frame marker FF C0. Two length bytes and one precision byte follow it, then
  // height and width, high byte first: 4097 becomes 10 01. The search starts after the two-byte
  // start marker and stops at the first match.
  for (std::size_t i = 2; i + 9 < b.size(); ++i) {
    if (b[i] == 0xFF && b[i + 1] == 0xC0) {
      b[i + 5] = static_cast<std::uint8_t>(h >> 8);
      b[i + 6] = static_cast<std::uint8_t>(h);
      b[i + 7] = static_cast<std::uint8_t>(w >> 8);
      b[i + 8] = static_cast<std::uint8_t>(w);
      break;
    }
  }
  return b;
}

TEST_F(ImageDecoderTest, PicturesOverThePixelCapAreRefusedFromTheirHeader) {
  static_assert(eng::kMaxImagePixels == 4096u * 4096u);
  // The cap counts pixels, not sides: 16384 x 1024 is exactly 16777216 and passes, while one more
  // row is refused.
  static_assert(eng::isDecodableSize(4096, 4096) && eng::isDecodableSize(16384, 1024) && eng::isDecodableSize(1, 1));
  static_assert(!eng::isDecodableSize(4097, 4096) && !eng::isDecodableSize(16384, 1025) && !eng::isDecodableSize(0, 9));
  // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits, so the check must not rely on a 32-bit
  // product.
  static_assert(!eng::isDecodableSize(1, eng::kMaxImagePixels + 1) && !eng::isDecodableSize(65536, 65536));
  Bytes cczBig = ccz(pvr3(4, 4, 0x0808080861626772ull, 0, Bytes(64, 7)));
  // The largest allowed picture takes 4096 * 4096 * 4 = 67108864 bytes, below the 104857600
  // declared here.
  put32be(cczBig, 12, 100u << 20);  // a payload of 100 MiB, more than the largest picture
  const struct {
    const char* name;
    Bytes bytes;
    const char* line;
  } cases[] = {
      {"png 4097 x 4097", pngClaiming(4097, 4097), "image: \"x\" has an unsupported PNG size 4097 x 4097"},
      {"png 16384 x 1025", pngClaiming(16384, 1025), "image: \"x\" has an unsupported PNG size 16384 x 1025"},
      {"jpeg 4097 x 4097", jpegClaiming(4097, 4097), "image: \"x\" is a damaged JPEG (unsupported size 4097 x 4097)"},
      {"pvr 4097 x 4097", pvr3(4097, 4097, 0x0808080861626772ull, 0, Bytes(64, 1)),
       "image: \"x\" has an unsupported PVR size 4097 x 4097"},
      {"ccz of 100 MiB", cczBig, "image: \"x\" declares a CCZ payload of 104857600 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    env.clearLog();
    EXPECT_FALSE(eng::decodeImage(c.bytes, "x").has_value());
    ASSERT_EQ(env.logLines().size(), 1u);
    // The whole line is compared here, not just its start, so the size or byte count named in it
    // must be right as well.
    EXPECT_EQ(env.logLines()[0], c.line);
  }
}

TEST_F(ImageDecoderTest, TruncatedJpegDecodesWhatItHoldsAndSaysSo) {
  // The busy pattern makes image data most of the file, so cutting off the last third hits the
  // data and leaves the headers usable.
  Bytes jpeg = jpegBytes(64, 64, 1, 2, 3, true);
  jpeg.resize(jpeg.size() * 2 / 3);
  auto img = eng::decodeImage(jpeg, "cut.jpg");
  ASSERT_TRUE(img.has_value());
  EXPECT_EQ(img->width, 64);
  // Unlike a file with ruined headers, a cut one yields a picture of full size, and the log line
  // is the only sign of the loss.
  EXPECT_EQ(env.logCount("image: \"cut.jpg\" is a truncated or faulty JPEG"), 1);
}

TEST_F(ImageDecoderTest, MissingFileIsLoggedOnce) {
  EXPECT_FALSE(eng::loadImageFile("nope.png").has_value());
  EXPECT_EQ(env.logCount("image: cannot read \"nope.png\""), 1);
}

}  // namespace
