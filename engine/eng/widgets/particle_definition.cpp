/*
 * Turns a parsed property list into a ParticleDefinition and unpacks the particle image embedded
 * in one. fromPlist reads each key through small helpers that supply a fallback, so only a root
 * that is no dictionary or a bad maxParticles refuses the definition. It copies the embedded image
 * as text; decodeImageData is a separate step that turns this text into file bytes. Neither keeps
 * state between calls.
 */
#include "eng/widgets/particle_definition.h"

#include <zlib.h>

#include <array>
#include <string>

#include "eng/property_list.h"

namespace eng {

namespace {

float number(const PlistValue& root, const char* key, float fallback) {
  const PlistValue* v = root.find(key);
  return v ? static_cast<float>(v->asNumber(fallback)) : fallback;
}

// Each channel falls back by itself: with only "startColorRed" present, green, blue and alpha keep
// their defaults.
Color4F colour(const PlistValue& root, const char* prefix, Color4F fallback) {
  std::string p(prefix);
  return {number(root, (p + "Red").c_str(), fallback.r), number(root, (p + "Green").c_str(), fallback.g),
          number(root, (p + "Blue").c_str(), fallback.b), number(root, (p + "Alpha").c_str(), fallback.a)};
}

// A GL blend factor from the definition; the fallback when it is missing or no factor's value.
unsigned blendFactor(const PlistValue& root, const char* key, unsigned fallback) {
  const double v = number(root, key, static_cast<float>(fallback));
  // The range test comes before the cast, since converting a negative or too large double to
  // unsigned is undefined. NaN fails both comparisons and gives the fallback too.
  return v >= 0 && v <= 0xFFFF ? static_cast<unsigned>(v) : fallback;
}

std::string text(const PlistValue& root, const char* key) {
  const PlistValue* v = root.find(key);
  // Accepts a string or a data element, so an embedded image may be stored as either; other types
  // count as missing.
  return v && (v->isString() || v->type == PlistValue::Type::Data) ? v->text : std::string();
}

// -1 for characters outside the base64 alphabet.
int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

float ParticleDefinition::rate() const {
  if (emissionRate > 0) return emissionRate;
  // For example, 100 particles living 2 seconds give 50 per second, which keeps a system about
  // full. A lifespan of zero gives rate 0 instead of a division by zero.
  return lifespan > 0 ? static_cast<float>(maxParticles) / lifespan : 0.0f;
}

std::optional<ParticleDefinition> ParticleDefinition::fromPlist(const PlistValue& root, std::string* error) {
  if (!root.isDict()) {
    if (error) *error = "the definition is no dictionary";
    return std::nullopt;
  }
  ParticleDefinition d;
  // Compared before it is made a whole number: a value out of range (or not a number) is refused.
  const float most = number(root, "maxParticles", 0);
  // Written as a negation so that NaN, for which every comparison is false, is refused along with
  // values below 1.
  if (!(most >= 1)) {
    if (error) *error = "no positive maxParticles";
    return std::nullopt;
  }
  if (most > kMaxParticles) {
    if (error) *error = "maxParticles of " + std::to_string(most) + " is more than " + std::to_string(kMaxParticles);
    return std::nullopt;
  }
  // The fraction is cut off: 120.9 becomes 120.
  d.maxParticles = static_cast<int>(most);
  // Any value other than 1, or a missing key, means Gravity.
  d.emitter = number(root, "emitterType", 0) == 1 ? Emitter::Radius : Emitter::Gravity;
  d.duration = number(root, "duration", kForever);
  // Every negative duration becomes exactly kForever, so users of the definition can test for it
  // by equality.
  if (d.duration < 0) d.duration = kForever;
  d.emissionRate = number(root, "emissionRate", 0);
  d.lifespan = number(root, "particleLifespan", 0);
  d.lifespanVar = number(root, "particleLifespanVariance", 0);
  d.angle = number(root, "angle", 0);
  d.angleVar = number(root, "angleVariance", 0);
  d.sourcePosition = {number(root, "sourcePositionx", 0), number(root, "sourcePositiony", 0)};
  d.sourcePositionVar = {number(root, "sourcePositionVariancex", 0), number(root, "sourcePositionVariancey", 0)};
  d.startColor = colour(root, "startColor", d.startColor);
  d.startColorVar = colour(root, "startColorVariance", d.startColorVar);
  d.endColor = colour(root, "finishColor", d.endColor);
  d.endColorVar = colour(root, "finishColorVariance", d.endColorVar);
  d.startSize = number(root, "startParticleSize", 0);
  d.startSizeVar = number(root, "startParticleSizeVariance", 0);
  // A missing end size becomes the marker for "same as the start size", not a size of 0.
  d.endSize = number(root, "finishParticleSize", kStartSize);
  d.endSizeVar = number(root, "finishParticleSizeVariance", 0);
  d.startSpin = number(root, "rotationStart", 0);
  d.startSpinVar = number(root, "rotationStartVariance", 0);
  d.endSpin = number(root, "rotationEnd", 0);
  d.endSpinVar = number(root, "rotationEndVariance", 0);
  d.gravity = {number(root, "gravityx", 0), number(root, "gravityy", 0)};
  d.speed = number(root, "speed", 0);
  d.speedVar = number(root, "speedVariance", 0);
  d.radialAccel = number(root, "radialAcceleration", 0);
  d.radialAccelVar = number(root, "radialAccelVariance", 0);
  d.tangentialAccel = number(root, "tangentialAcceleration", 0);
  d.tangentialAccelVar = number(root, "tangentialAccelVariance", 0);
  if (const PlistValue* v = root.find("rotationIsDir")) d.rotationIsDir = v->asBool();
  // The file's maximum is where a particle starts and its minimum where it ends.
  d.startRadius = number(root, "maxRadius", 0);
  d.startRadiusVar = number(root, "maxRadiusVariance", 0);
  d.endRadius = number(root, "minRadius", 0);
  d.endRadiusVar = number(root, "minRadiusVariance", 0);
  d.rotatePerSecond = number(root, "rotatePerSecond", 0);
  d.rotatePerSecondVar = number(root, "rotatePerSecondVariance", 0);
  d.blend.src = blendFactor(root, "blendFuncSource", d.blend.src);
  d.blend.dst = blendFactor(root, "blendFuncDestination", d.blend.dst);
  d.textureFileName = text(root, "textureFileName");
  d.textureImageData = text(root, "textureImageData");
  return d;
}

std::optional<std::vector<std::uint8_t>> ParticleDefinition::decodeImageData(const std::string& base64,
                                                                             std::string* error) {
  std::vector<std::uint8_t> packed;
  // Four base64 characters carry three bytes; padding and white space only make this estimate too
  // large.
  packed.reserve(base64.size() * 3 / 4);
  std::uint32_t bits = 0;
  int held = 0;
  bool ended = false;
  for (char c : base64) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      // After the first '=' only more padding or white space may follow; a further digit is
      // refused below.
      ended = true;
      continue;
    }
    int digit = base64Digit(c);
    if (digit < 0 || ended) {
      if (error) *error = "damaged base64 text";
      return std::nullopt;
    }
    // bits collects six bits per character and held counts those not yet written out. "TW" gives
    // 19 and 22, so bits is 1238 with 12 held; shifting right by 4 yields byte 77 and leaves 4
    // held. Older bits stay above, and the cast to a byte drops them.
    bits = (bits << 6) | static_cast<std::uint32_t>(digit);
    held += 6;
    if (held >= 8) {
      held -= 8;
      packed.push_back(static_cast<std::uint8_t>(bits >> held));
    }
  }
  if (packed.empty()) {
    if (error) *error = "no image bytes";
    return std::nullopt;
  }
  bool gzip = packed.size() >= 2 && packed[0] == 0x1f && packed[1] == 0x8b;
  // A zlib header has 8 (deflate) in its low four bits and, read as a big-endian pair, is a
  // multiple of 31: 0x78 0x9c is 30876, or 31 * 996. A plain PNG starts with 0x89, whose low bits
  // are 9, and so is returned unchanged.
  bool zlib = packed.size() >= 2 && (packed[0] & 0x0f) == 8 && ((packed[0] << 8) | packed[1]) % 31 == 0;
  if (!gzip && !zlib) return packed;  // stored as it is

  // Zeroed fields make zlib use its default allocator.
  z_stream z{};
  // 16 + 15 window bits: a gzip header; 15: a zlib header.
  if (inflateInit2(&z, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) {
    if (error) *error = "cannot start inflating";
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  std::array<std::uint8_t, 16384> chunk{};
  z.next_in = packed.data();
  z.avail_in = static_cast<uInt>(packed.size());
  int rc = Z_OK;
  // The packed image is bounded by the definition file; 64 MiB of pixels file is far beyond any.
  constexpr std::size_t kMaxImage = 64u << 20;
  // Each round inflates into the same chunk and appends the part that was filled, until the stream
  // ends or fails.
  while (rc == Z_OK) {
    z.next_out = chunk.data();
    z.avail_out = static_cast<uInt>(chunk.size());
    rc = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
    // Borrowing an error code both ends the loop and fails the check below, even if the stream
    // finished in this round. out can pass the limit by at most one chunk.
    if (out.size() > kMaxImage) rc = Z_MEM_ERROR;
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  // Runs before both returns, so zlib's state is freed on failure as well.
  inflateEnd(&z);
  // A stream cut short never reaches Z_STREAM_END, so a partial image is refused and not returned.
  if (rc != Z_STREAM_END) {
    if (error) *error = "damaged packed image";
    return std::nullopt;
  }
  return out;
}

}  // namespace eng
