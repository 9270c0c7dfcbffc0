/*
 * Decodes uncompressed PVR textures, bare or inside a zlib-packed CCZ file. decodePvrCcz() unpacks
 * to memory and passes the result to decodePvr(), which picks decodeV3() or decodeV2() by the
 * magic. Both parse their header into a size, a pixel layout and a premultiplied flag, and leave
 * the pixels to convert(). Header fields are read at fixed offsets, so decodePvr() checks the
 * header length before either parser runs.
 */
#include "eng/image/pvr_decoder.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "eng/log.h"

namespace eng {

namespace {

constexpr std::size_t kPvrHeaderSize = 52;  // both the legacy and the v3 header
constexpr std::size_t kCczHeaderSize = 16;
// Uncompressed payloads above this are refused rather than allocated: the largest picture the
// decoders take at 4 bytes a pixel, with room for the header and its metadata.
constexpr std::uint32_t kMaxPayload = static_cast<std::uint32_t>(kMaxImagePixels * 4 + (1u << 20));

// The top byte is widened to unsigned first, since shifting a value of 0x80 or more into the sign
// bit of an int must be avoided. Bytes 34 00 00 00 in hex give 52.
std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t le64(const std::uint8_t* p) { return le32(p) | (static_cast<std::uint64_t>(le32(p + 4)) << 32); }
// CCZ header fields are big-endian, unlike those of the PVR inside: bytes 00 01 00 00 give 65536.
std::uint32_t be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
unsigned be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

// The 8-bit layouts name channels in byte order; the 16-bit ones name them from the highest bits
// down.
enum class PixelLayout { Rgba8888, Rgba4444, Rgb565, Bgra8888 };

// Scales a value of the given bit width to 0..255 with rounding, so 0 stays 0 and the maximum
// becomes 255. For 5 bits, 16 gives (4080 + 15) / 31 = 132.
std::uint8_t expand(unsigned v, unsigned bits) {
  unsigned max = (1u << bits) - 1;
  return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
}

// Converts w x h pixels of layout at src (size bytes available) to RGBA8.
std::optional<Image> convert(const std::uint8_t* src, std::size_t size, std::uint32_t w, std::uint32_t h,
                             PixelLayout layout, bool premultiplied, const std::string& name) {
  std::size_t bpp = (layout == PixelLayout::Rgba8888 || layout == PixelLayout::Bgra8888) ? 4 : 2;
  // Callers have already passed w and h through checkSize(), so this product stays within 64 MiB.
  // Only one w x h picture is read; bytes after it, such as smaller mipmaps, are ignored.
  std::size_t need = static_cast<std::size_t>(w) * h * bpp;
  if (size < need) {
    log("image: \"%s\" is a truncated PVR (%zu of %zu pixel bytes)", name.c_str(), size, need);
    return std::nullopt;
  }
  Image image;
  image.width = static_cast<int>(w);
  image.height = static_cast<int>(h);
  image.premultiplied = premultiplied;
  std::size_t count = static_cast<std::size_t>(w) * h;
  image.pixels.resize(count * 4);
  std::uint8_t* out = image.pixels.data();
  for (std::size_t i = 0; i < count; ++i, out += 4) {
    switch (layout) {
      case PixelLayout::Rgba8888:
        std::memcpy(out, src + i * 4, 4);
        break;
      case PixelLayout::Bgra8888:
        out[0] = src[i * 4 + 2];
        out[1] = src[i * 4 + 1];
        out[2] = src[i * 4 + 0];
        out[3] = src[i * 4 + 3];
        break;
      case PixelLayout::Rgba4444: {
        // Pixels are little-endian 16-bit values with red in the top four bits. Bytes 0x34 0x12
        // give 0x1234, which becomes red 17, green 34, blue 51 and alpha 68.
        unsigned v = src[i * 2] | (src[i * 2 + 1] << 8);
        out[0] = expand((v >> 12) & 0xF, 4);
        out[1] = expand((v >> 8) & 0xF, 4);
        out[2] = expand((v >> 4) & 0xF, 4);
        out[3] = expand(v & 0xF, 4);
        break;
      }
      case PixelLayout::Rgb565: {
        // Green has six bits, red and blue five. Bytes 0x00 0xF8 give 0xF800, which is pure red:
        // 255, 0, 0.
        unsigned v = src[i * 2] | (src[i * 2 + 1] << 8);
        out[0] = expand((v >> 11) & 0x1F, 5);
        out[1] = expand((v >> 5) & 0x3F, 6);
        out[2] = expand(v & 0x1F, 5);
        out[3] = 255;
        break;
      }
    }
  }
  if (layout == PixelLayout::Rgb565) image.premultiplied = true;  // opaque
  return image;
}

// Runs before convert() allocates anything, so a huge size in a damaged header costs no memory.
bool checkSize(std::uint32_t w, std::uint32_t h, const std::string& name) {
  if (!isDecodableSize(w, h)) {
    log("image: \"%s\" has an unsupported PVR size %u x %u", name.c_str(), w, h);
    return false;
  }
  return true;
}

// Legacy header: little-endian u32 fields header size, height, width, mipmaps, flags (pixel type
// in the low byte, bit 16 premultiplied), data size, bits per pixel, four bit masks, "PVR!", surfaces.
std::optional<Image> decodeV2(const std::uint8_t* data, std::size_t size, const std::string& name) {
  std::uint32_t headerSize = le32(data);
  std::uint32_t h = le32(data + 4);
  std::uint32_t w = le32(data + 8);
  std::uint32_t flags = le32(data + 16);
  // Only this exact size is taken, because the pixels are read from the fixed offset
  // kPvrHeaderSize.
  if (headerSize != kPvrHeaderSize) {
    log("image: \"%s\" has a bad PVR header size %u", name.c_str(), headerSize);
    return std::nullopt;
  }
  if (!checkSize(w, h, name)) return std::nullopt;
  PixelLayout layout;
  switch (flags & 0xFF) {
    case 0x10:
      layout = PixelLayout::Rgba4444;
      break;
    case 0x12:
      layout = PixelLayout::Rgba8888;
      break;
    case 0x13:
      layout = PixelLayout::Rgb565;
      break;
    case 0x1A:
      layout = PixelLayout::Bgra8888;
      break;
    default:
      log("image: \"%s\" has an unsupported PVR pixel type 0x%02x", name.c_str(), flags & 0xFF);
      return std::nullopt;
  }
  bool premultiplied = (flags & 0x10000) != 0;
  // The header's own data size is not consulted; convert() compares the bytes really present with
  // what the layout needs.
  return convert(data + kPvrHeaderSize, size - kPvrHeaderSize, w, h, layout, premultiplied, name);
}

// v3 header: "PVR\3", flags (bit 1 premultiplied), u64 pixel format, colour space, channel type,
// height, width, depth, surfaces, faces, mipmaps, metadata size; then metadata, then pixels.
std::optional<Image> decodeV3(const std::uint8_t* data, std::size_t size, const std::string& name) {
  std::uint32_t flags = le32(data + 4);
  // The file holds the four channel letters followed by their four bit counts. Read as
  // little-endian, 'r' 'g' 'b' 'a' 8 8 8 8 becomes 0x0808080861626772.
  std::uint64_t format = le64(data + 8);
  std::uint32_t h = le32(data + 24);
  std::uint32_t w = le32(data + 28);
  std::uint32_t meta = le32(data + 48);
  if (!checkSize(w, h, name)) return std::nullopt;
  PixelLayout layout;
  // Uncompressed formats: channel names in the low four bytes, bits per channel in the high four.
  if (format == 0x0808080861626772ull) {
    layout = PixelLayout::Rgba8888;
  } else if (format == 0x0404040461626772ull) {
    layout = PixelLayout::Rgba4444;
  } else if (format == 0x0005060500626772ull) {
    layout = PixelLayout::Rgb565;
  } else if (format == 0x0808080861726762ull) {
    layout = PixelLayout::Bgra8888;
  } else {
    log("image: \"%s\" has an unsupported PVR pixel format 0x%016llx", name.c_str(),
        static_cast<unsigned long long>(format));
    return std::nullopt;
  }
  // decodePvr() ensures at least 52 bytes, so this subtraction cannot wrap, and passing the test
  // keeps size - offset below from wrapping. In a file of 100 bytes, metadata of 48 passes and 49
  // is refused.
  if (meta > size - kPvrHeaderSize) {
    log("image: \"%s\" is a truncated PVR (metadata of %u bytes)", name.c_str(), meta);
    return std::nullopt;
  }
  // Metadata is skipped unread: with 15 bytes of it, the pixels start at byte 67.
  std::size_t offset = kPvrHeaderSize + meta;
  return convert(data + offset, size - offset, w, h, layout, (flags & 0x02) != 0, name);
}

}  // namespace

bool isCcz(const std::uint8_t* data, std::size_t size) { return size >= 4 && std::memcmp(data, "CCZ!", 4) == 0; }

// The v3 magic opens the file, while the legacy one sits at byte 44 and needs a whole header. A v3
// file cut short after its magic is still recognised, so decodePvr() can report it as truncated.
bool isPvr(const std::uint8_t* data, std::size_t size) {
  if (size >= 4 && std::memcmp(data, "PVR\3", 4) == 0) return true;
  return size >= kPvrHeaderSize && std::memcmp(data + 44, "PVR!", 4) == 0;
}

std::optional<Image> decodePvr(const std::uint8_t* data, std::size_t size, const std::string& name) {
  if (size < kPvrHeaderSize) {
    log("image: \"%s\" is a truncated PVR (%zu header bytes)", name.c_str(), size);
    return std::nullopt;
  }
  if (std::memcmp(data, "PVR\3", 4) == 0) return decodeV3(data, size, name);
  if (std::memcmp(data + 44, "PVR!", 4) == 0) return decodeV2(data, size, name);
  log("image: \"%s\" is not a PVR texture", name.c_str());
  return std::nullopt;
}

std::optional<Image> decodePvrCcz(const std::uint8_t* data, std::size_t size, const std::string& name) {
  if (size < kCczHeaderSize || !isCcz(data, size)) {
    log("image: \"%s\" is not a CCZ file (%s)", name.c_str(), size < kCczHeaderSize ? "truncated header" : "bad magic");
    return std::nullopt;
  }
  unsigned compression = be16(data + 4);
  unsigned version = be16(data + 6);
  // The unpacked size as declared by the file; bytes 8 to 11 of the header are not read.
  std::uint32_t length = be32(data + 12);
  if (compression != 0) {
    log("image: \"%s\" uses CCZ compression type %u; only zlib (0) is read", name.c_str(), compression);
    return std::nullopt;
  }
  if (version > 2) {
    log("image: \"%s\" has an unsupported CCZ version %u", name.c_str(), version);
    return std::nullopt;
  }
  // Checked before the buffer is allocated, as the length comes straight from the file.
  if (length == 0 || length > kMaxPayload) {
    log("image: \"%s\" declares a CCZ payload of %u bytes", name.c_str(), length);
    return std::nullopt;
  }
  std::vector<std::uint8_t> payload(length);
  // Goes in as the room available and comes back as the number of bytes written.
  uLongf got = length;
  int rc = uncompress(payload.data(), &got, data + kCczHeaderSize, static_cast<uLong>(size - kCczHeaderSize));
  // Both tests are needed: a stream that unpacks to more than length makes uncompress() fail,
  // while one that unpacks to less returns Z_OK with a smaller got.
  if (rc != Z_OK || got != length) {
    log("image: \"%s\" has a damaged or truncated CCZ payload (%s, %lu of %u bytes)", name.c_str(),
        rc == Z_OK ? "short" : zError(rc), static_cast<unsigned long>(rc == Z_OK ? got : 0), length);
    return std::nullopt;
  }
  // The payload has to be a bare PVR; another CCZ inside it is refused. The image owns its pixels,
  // so the payload can be freed on return.
  return decodePvr(payload.data(), payload.size(), name);
}

}  // namespace eng
