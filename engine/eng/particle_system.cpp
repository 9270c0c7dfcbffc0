/*
 * Simulates and draws particles described by a property list. init reads the definition into base
 * values, variances and a texture; update then emits particles at a steady rate, ages them and
 * drops the dead, and draw turns the survivors into one batch of quads. Emission, motion and
 * drawing share particles_, and the position type must be read the same way at emission and
 * drawing, since it decides which space the stored positions are in. The batch node at the end
 * accepts only systems that use its own texture object.
 */
#include "eng/particle_system.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "eng/file_utils.h"
#include "eng/image_info.h"
#include "eng/log.h"
#include "eng/property_list.h"
#include "eng/renderer.h"
#include "eng/texture_cache.h"

namespace eng {

namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
// Sizes of -1 mean "the same at the end as at the start".
constexpr float kSameAsStart = -1;
// Goes up by one for each system constructed, so a run that creates its systems in the same order
// gets the same random sequences.
std::uint32_t g_seed = 1;

// Collects six bits per character and emits a byte whenever eight are waiting. "TW" gives 19 and
// 22, so buffer is 19 * 64 + 22 = 1238 with 12 bits; 1238 >> 4 is 77, the first byte, and 4 bits
// stay for the next character. Fewer than eight bits left at the end are dropped.
std::vector<std::uint8_t> fromBase64(const std::string& text) {
  std::vector<std::uint8_t> out;
  unsigned buffer = 0;
  int bits = 0;
  for (char ch : text) {
    int v;
    if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
    else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
    else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
    else if (ch == '+') v = 62;
    else if (ch == '/') v = 63;
    else continue;  // padding, line breaks
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

// Inflates gzip or zlib data (at most 64 MB); empty on damage.
std::vector<std::uint8_t> inflateAll(const std::vector<std::uint8_t>& in) {
  std::vector<std::uint8_t> out;
  z_stream s{};
  // 15 is the largest window; adding 32 makes zlib detect a gzip or zlib header by itself.
  if (inflateInit2(&s, 15 + 32) != Z_OK) return out;
  s.next_in = const_cast<Bytef*>(in.data());
  s.avail_in = static_cast<uInt>(in.size());
  std::uint8_t chunk[16384];
  int rc = Z_OK;
  while (rc == Z_OK && out.size() < (64u << 20)) {
    s.next_out = chunk;
    s.avail_out = sizeof chunk;
    rc = inflate(&s, Z_NO_FLUSH);
    out.insert(out.end(), chunk, chunk + (sizeof chunk - s.avail_out));
  }
  inflateEnd(&s);
  // Only Z_STREAM_END proves a whole stream. Truncated input ends the loop with an error code, and
  // output that reaches the limit leaves rc at Z_OK; both discard what was inflated.
  if (rc != Z_STREAM_END) out.clear();
  return out;
}

float number(const PlistValue& d, const char* key, float fallback = 0) {
  const PlistValue* v = d.find(key);
  return v ? static_cast<float>(v->asNumber(fallback)) : fallback;
}

// Joins the prefix to each channel name, so "startColor" reads "startColorRed" and so on. An
// absent channel counts as 0, alpha included.
Color4F colour(const PlistValue& d, const char* prefix) {
  std::string p(prefix);
  return {number(d, (p + "Red").c_str()), number(d, (p + "Green").c_str()), number(d, (p + "Blue").c_str()),
          number(d, (p + "Alpha").c_str())};
}

// Clamps before scaling because the cast to a byte would wrap; 0.5 becomes 127.5 and rounds to
// 128.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) { return createObject<ParticleSystem>(plistFile); }

// With an emission rate of 0, update emits nothing until init has read a definition.
ParticleSystem::ParticleSystem()
    : positionType_(PositionType::Free),
      rng_(g_seed++),
      maxParticles_(0),
      active_(false),
      elapsed_(0),
      emitCounter_(0),
      duration_(-1),
      radiusMode_(false),
      angle_(0), angleVar_(0), speed_(0), speedVar_(0),
      radialAccel_(0), radialAccelVar_(0), tangentialAccel_(0), tangentialAccelVar_(0),
      life_(0), lifeVar_(0),
      startSize_(0), startSizeVar_(0), endSize_(0), endSizeVar_(0),
      startSpin_(0), startSpinVar_(0), endSpin_(0), endSpinVar_(0),
      maxRadius_(0), maxRadiusVar_(0), minRadius_(0), minRadiusVar_(0), rotatePerSecond_(0), rotatePerSecondVar_(0),
      emissionRate_(0) {
  setAnchorPoint({0, 0});
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::init(const std::string& plistFile) {
  FileUtils& files = FileUtils::instance();
  file_ = plistFile;
  if (!files.isFileExist(plistFile)) {
    log("ParticleSystem: cannot read \"%s\"", plistFile.c_str());
    return false;
  }
  std::string why;
  std::optional<PlistValue> root = parsePropertyList(files.getStringFromFile(plistFile), &why);
  if (!root || !root->isDict()) {
    log("ParticleSystem: \"%s\" is not a particle definition (%s)", plistFile.c_str(),
        root ? "no dictionary" : why.c_str());
    return false;
  }
  const PlistValue& d = *root;
  // The lower bound of 0 matters: converting a negative float to an unsigned size is undefined.
  maxParticles_ = static_cast<std::size_t>(std::max(0.0f, number(d, "maxParticles")));
  // A negative duration, also the value for a missing key, means the system emits until it is
  // stopped.
  duration_ = number(d, "duration", -1);
  radiusMode_ = number(d, "emitterType") == 1;
  angle_ = number(d, "angle");
  angleVar_ = number(d, "angleVariance");
  speed_ = number(d, "speed");
  speedVar_ = number(d, "speedVariance");
  gravity_ = {number(d, "gravityx"), number(d, "gravityy")};
  radialAccel_ = number(d, "radialAcceleration");
  radialAccelVar_ = number(d, "radialAccelVariance");
  tangentialAccel_ = number(d, "tangentialAcceleration");
  tangentialAccelVar_ = number(d, "tangentialAccelVariance");
  life_ = number(d, "particleLifespan");
  lifeVar_ = number(d, "particleLifespanVariance");
  startSize_ = number(d, "startParticleSize");
  startSizeVar_ = number(d, "startParticleSizeVariance");
  endSize_ = number(d, "finishParticleSize", kSameAsStart);
  endSizeVar_ = number(d, "finishParticleSizeVariance");
  startColor_ = colour(d, "startColor");
  startColorVar_ = colour(d, "startColorVariance");
  endColor_ = colour(d, "finishColor");
  endColorVar_ = colour(d, "finishColorVariance");
  startSpin_ = number(d, "rotationStart");
  startSpinVar_ = number(d, "rotationStartVariance");
  endSpin_ = number(d, "rotationEnd");
  endSpinVar_ = number(d, "rotationEndVariance");
  sourcePosVar_ = {number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey")};
  maxRadius_ = number(d, "maxRadius");
  maxRadiusVar_ = number(d, "maxRadiusVariance");
  minRadius_ = number(d, "minRadius", kSameAsStart);
  minRadiusVar_ = number(d, "minRadiusVariance");
  rotatePerSecond_ = number(d, "rotatePerSecond");
  rotatePerSecondVar_ = number(d, "rotatePerSecondVariance");
  // Spreads the full particle count over one mean life: 100 particles living 2 s give 50 per
  // second. A life of 0 gives rate 0, which keeps update from dividing by zero and from emitting.
  emissionRate_ = life_ > 0 ? static_cast<float>(maxParticles_) / life_ : 0;
  setPosition(number(d, "sourcePositionx"), number(d, "sourcePositiony"));
  // Textures are premultiplied: a source factor of GL_SRC_ALPHA becomes GL_ONE.
  unsigned src = static_cast<unsigned>(number(d, "blendFuncSource", 1));
  unsigned dst = static_cast<unsigned>(number(d, "blendFuncDestination", 0x303));
  blend_ = {src == 0x302 ? 1u : src, dst};
  // update checks the count before each emission, so the vector stays within this reservation and
  // does not reallocate while running.
  particles_.reserve(maxParticles_);

  // The texture: the named file beside the definition, else wherever the search paths find it,
  // else the embedded image.
  std::string name;
  if (const PlistValue* t = d.find("textureFileName")) name = t->text;
  std::string folder = files.fullPathForFilename(plistFile);
  // Keeps the trailing slash: "fx/fire.plist" gives "fx/". Without a slash, npos + 1 wraps to 0
  // and the folder is empty.
  folder = folder.substr(0, folder.find_last_of('/') + 1);
  if (!name.empty() && files.isFileExist(folder + name)) {
    texture_ = TextureCache::instance().addImage(folder + name);
  } else if (!name.empty() && files.isFileExist(name)) {
    texture_ = TextureCache::instance().addImage(name);
  } else if (const PlistValue* data = d.find("textureImageData"); data && !data->text.empty()) {
    std::vector<std::uint8_t> bytes = inflateAll(fromBase64(data->text));
    // The suffix keeps this name distinct from the path of the definition itself.
    std::string key = files.fullPathForFilename(plistFile) + "#textureImageData";
    ImageInfo info;
    std::string infoWhy;
    if (bytes.empty() || !readImageInfo(bytes, &info, &infoWhy)) {
      log("ParticleSystem: \"%s\" has damaged embedded image data", plistFile.c_str());
    } else {
      texture_ = Texture::create(key, info);
      if (TextureUploader* uploader = textureUploader()) uploader->upload(*texture_, bytes);
    }
  } else {
    log("ParticleSystem: no texture \"%s\" for \"%s\"", name.c_str(), plistFile.c_str());
  }
  return true;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
  // Starts only a system that has never run. One that was stopped has a nonzero elapsed_, so
  // entering again does not restart it.
  if (!active_ && elapsed_ == 0) resetSystem();
}

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

void ParticleSystem::stopSystem() {
  active_ = false;
  // Keeps elapsed_ above 0 even when stopped before the first update, because onEnter takes
  // inactive with 0 elapsed as "not yet started".
  elapsed_ = std::max(elapsed_, 1e-6f);
  emitCounter_ = 0;
}

// Draws uniformly around base: 10 with variance 2 gives values from 8 to 12. A call draws from
// rng_ even when variance is 0, so adding or reordering calls changes what a fixed seed produces.
float ParticleSystem::vary(float base, float variance) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  return base + variance * unit(rng_);
}

// Free particles record the emitter's world position at birth; the other types use the origin,
// because draw applies the current world transform to them.
Vec2 ParticleSystem::emitterPosition() const {
  return positionType_ == PositionType::Free ? convertToWorldSpace({0, 0}) : Vec2{0, 0};
}

// Life is drawn first because each per-second change below is divided by it. A particle without
// life is not added, yet update still charges for the attempt, so its loop ends.
void ParticleSystem::emit() {
  Particle p{};
  p.life = std::max(0.0f, vary(life_, lifeVar_));
  if (p.life <= 0) return;
  p.start = emitterPosition();
  p.pos = {vary(0, sourcePosVar_.x), vary(0, sourcePosVar_.y)};
  Color4F s{std::clamp(vary(startColor_.r, startColorVar_.r), 0.0f, 1.0f),
            std::clamp(vary(startColor_.g, startColorVar_.g), 0.0f, 1.0f),
            std::clamp(vary(startColor_.b, startColorVar_.b), 0.0f, 1.0f),
            std::clamp(vary(startColor_.a, startColorVar_.a), 0.0f, 1.0f)};
  Color4F e{std::clamp(vary(endColor_.r, endColorVar_.r), 0.0f, 1.0f),
            std::clamp(vary(endColor_.g, endColorVar_.g), 0.0f, 1.0f),
            std::clamp(vary(endColor_.b, endColorVar_.b), 0.0f, 1.0f),
            std::clamp(vary(endColor_.a, endColorVar_.a), 0.0f, 1.0f)};
  p.color = s;
  p.deltaColor = {(e.r - s.r) / p.life, (e.g - s.g) / p.life, (e.b - s.b) / p.life, (e.a - s.a) / p.life};
  p.size = std::max(0.0f, vary(startSize_, startSizeVar_));
  // Compares with the drawn start size, not the base, so a particle that started larger stays
  // larger and deltaSize is 0. Otherwise 10 shrinking to 4 over 2 s gives -3 per second.
  float endSize = endSize_ == kSameAsStart ? p.size : std::max(0.0f, vary(endSize_, endSizeVar_));
  p.deltaSize = (endSize - p.size) / p.life;
  p.rotation = vary(startSpin_, startSpinVar_);
  p.deltaRotation = (vary(endSpin_, endSpinVar_) - p.rotation) / p.life;
  const float a = vary(angle_, angleVar_) * kRadians;
  if (!radiusMode_) {
    const float speed = vary(speed_, speedVar_);
    p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
    p.radial = vary(radialAccel_, radialAccelVar_);
    p.tangential = vary(tangentialAccel_, tangentialAccelVar_);
  } else {
    const float startRadius = vary(maxRadius_, maxRadiusVar_);
    const float endRadius = minRadius_ == kSameAsStart ? startRadius : vary(minRadius_, minRadiusVar_);
    p.radius = startRadius;
    p.deltaRadius = (endRadius - startRadius) / p.life;
    p.angle = a;
    // Held in radians per second despite the field's name, since update adds it to an angle in
    // radians.
    p.degreesPerSecond = vary(rotatePerSecond_, rotatePerSecondVar_) * kRadians;
  }
  particles_.push_back(p);
}

// Emits first, then ages the whole list, so new particles also move by dt before they are first
// drawn.
void ParticleSystem::update(float dt) {
  if (active_ && emissionRate_ > 0) {
    // Seconds between two particles, not particles per second.
    const float rate = 1.0f / emissionRate_;
    // The first particle of a start comes at once.
    if (particles_.size() < maxParticles_) emitCounter_ += dt;
    // At 50 per second the interval is 0.02: a step of 0.05 emits at 0.05, 0.03 and 0.01, leaving
    // -0.01 as debt for the next step. While the list is full no time is added, which avoids a
    // large burst when places come free.
    while (particles_.size() < maxParticles_ && emitCounter_ > 0) {
      emit();
      emitCounter_ -= rate;
    }
    elapsed_ += dt;
    if (duration_ >= 0 && elapsed_ > duration_) stopSystem();
  }
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.life -= dt;
    if (p.life <= 0) {
      // Fills the gap with the last particle instead of shifting the rest, so list order is not
      // kept. i stays put because the moved particle has not been aged yet.
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (!radiusMode_) {
      float len = p.pos.length();
      // At the emitter's centre there is no outward direction; the zero vector avoids a division
      // by zero and leaves gravity as the only acceleration.
      Vec2 radial = len > 0 ? p.pos * (1.0f / len) : Vec2{0, 0};
      Vec2 tangential(-radial.y, radial.x);
      Vec2 accel = radial * p.radial + tangential * p.tangential + gravity_;
      p.dir += accel * dt;
      p.pos += p.dir * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      // Position is rebuilt from angle and radius, replacing the offset set at emission. The minus
      // signs put angle 0 at (-radius, 0).
      p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
               p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
}

void ParticleSystem::draw(Renderer& renderer, const Transform& world) {
  // A texture without a GL name has nothing uploaded to sample, so the system is skipped until it
  // has one.
  if (particles_.empty() || !texture_ || texture_->glName() == 0) return;
  const std::uint8_t opacity = displayedOpacity();
  std::vector<Quad> quads;
  quads.reserve(particles_.size());
  const bool free = positionType_ == PositionType::Free;
  for (const Particle& p : particles_) {
    // Free particles keep their world place (and world size) wherever the system has moved.
    const Vec2 centre = free ? p.start + p.pos : p.pos;
    const float h = p.size * 0.5f;
    const float r = -p.rotation * kRadians;  // clockwise degrees
    const float c = std::cos(r), s = std::sin(r);
    auto corner = [&](float x, float y) {
      Vec2 q{centre.x + x * c - y * s, centre.y + x * s + y * c};
      // Free corners are already in world space; applying the transform would move them twice.
      return free ? q : world.apply(q);
    };
    // Node opacity scales alpha only, after it becomes a byte: 200 at opacity 128 gives 200 * 128
    // / 255 = 100.
    Color4B colour{channel(p.color.r), channel(p.color.g), channel(p.color.b),
                   static_cast<std::uint8_t>(channel(p.color.a) * opacity / 255)};
    quads.push_back({{corner(-h, -h), 0, 1, colour},
                     {corner(h, -h), 1, 1, colour},
                     {corner(-h, h), 0, 0, colour},
                     {corner(h, h), 1, 0, colour}});
  }
  // quads is destroyed on return, so the renderer must not keep this pointer.
  renderer.drawQuads(texture_->glName(), quads.data(), quads.size(), blend_);
}

ParticleBatchNode* ParticleBatchNode::create(Texture* texture, std::size_t capacity) {
  return createObject<ParticleBatchNode>(texture, capacity);
}

ParticleBatchNode::ParticleBatchNode() : capacity_(0) {}

bool ParticleBatchNode::init(Texture* texture, std::size_t capacity) {
  texture_ = texture;
  capacity_ = capacity;
  return true;
}

void ParticleBatchNode::addChild(Node* child, int z, int tag) {
  auto* system = dynamic_cast<ParticleSystem*>(child);
  // Compares texture objects, not file names; a null child or another kind of node fails the cast
  // and is refused too.
  if (!system || system->texture() != texture_.get()) {
    log("ParticleBatchNode: only particle systems of its own texture can be added");
    return;
  }
  Node::addChild(child, z, tag);
}

}  // namespace eng
