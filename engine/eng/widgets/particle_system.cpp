#include "eng/widgets/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>

#include "eng/file_utils.h"
#include "eng/image_info.h"
#include "eng/log.h"
#include "eng/property_list.h"
#include "eng/renderer.h"
#include "eng/reset_hooks.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/texture.h"
#include "eng/texture_cache.h"
#include "eng/widgets/particle_batch_node.h"

namespace eng {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Folder part of a resource name, with its separator ("" for none).
std::string folderOf(const std::string& name) {
  std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// Texture of the definition's image: the file next to the definition, the file as named, or the
// embedded image. Null (one log line) when none loads.
Texture* loadTexture(const ParticleDefinition& d, const std::string& folder, const std::string& key) {
  FileUtils& files = FileUtils::instance();
  if (!d.textureFileName.empty()) {
    for (const std::string& name : {folder + d.textureFileName, d.textureFileName})
      if (files.isFileExist(name)) return TextureCache::instance().addImage(name);
  }
  if (d.textureImageData.empty()) {
    log("ParticleSystem: image \"%s\" of \"%s\" not found", d.textureFileName.c_str(), key.c_str());
    return nullptr;
  }
  std::string why;
  auto bytes = ParticleDefinition::decodeImageData(d.textureImageData, &why);
  ImageInfo info;
  if (bytes && !readImageInfo(*bytes, &info, &why)) bytes.reset();
  if (!bytes) {
    log("ParticleSystem: embedded image of \"%s\" unusable: %s", key.c_str(), why.c_str());
    return nullptr;
  }
  // The embedded image belongs to this definition alone: it is keyed by it and not cached. After
  // a lost context it is unpacked from the definition again.
  Texture* texture = Texture::create(key + "#textureImageData", info);
  if (texture && textureUploader()) {
    textureUploader()->upload(*texture, *bytes);
    texture->setReloader([data = d.textureImageData](Texture& t) {
      std::string ignored;
      if (auto again = ParticleDefinition::decodeImageData(data, &ignored); again && textureUploader())
        textureUploader()->upload(t, *again);
    });
  }
  return texture;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  auto* s = new ParticleSystem();
  if (!s->initWithFile(plistFile)) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}

ParticleSystem* ParticleSystem::createWithDefinition(const ParticleDefinition& definition, const std::string& folder) {
  auto* s = new ParticleSystem();
  if (!s->initWithDefinition(definition, folder)) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}

ParticleSystem::ParticleSystem()
    : positionType_(PositionType::Free), active_(false), autoRemove_(false), elapsed_(0), emitCounter_(0), random_(1) {
  setAnchorPoint({0.5f, 0.5f});
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::init() { return true; }

namespace {

// Definition files read so far, by name, while the resource lookup stays as it was (resources do
// not change under a running game): the systems of a burst of effects read and parse their file
// once. The image file a definition's texture came from is kept with it, found once.
struct ReadDefinition {
  ParticleDefinition definition;
  std::uint64_t lookup;
  std::string textureFile;
};
std::unordered_map<std::string, ReadDefinition>* g_definitions = nullptr;

ReadDefinition* readDefinition(const std::string& plistFile) {
  if (!g_definitions) {
    g_definitions = new std::unordered_map<std::string, ReadDefinition>();
    registerResetHook([] {
      delete g_definitions;
      g_definitions = nullptr;
    });
  }
  const std::uint64_t lookup = FileUtils::lookupVersion();
  if (auto it = g_definitions->find(plistFile); it != g_definitions->end() && it->second.lookup == lookup)
    return &it->second;
  bool ok = false;
  std::vector<std::uint8_t> bytes = FileUtils::instance().getFileData(plistFile, &ok);
  if (!ok) {
    log("ParticleSystem: cannot read \"%s\"", plistFile.c_str());
    return nullptr;
  }
  std::string why;
  auto root = parsePropertyList(std::string(bytes.begin(), bytes.end()), &why);
  std::optional<ParticleDefinition> d;
  if (root) d = ParticleDefinition::fromPlist(*root, &why);
  if (!d) {
    log("ParticleSystem: damaged definition \"%s\": %s", plistFile.c_str(), why.c_str());
    return nullptr;
  }
  ReadDefinition& entry = (*g_definitions)[plistFile];
  entry = {std::move(*d), lookup, {}};
  return &entry;
}

}  // namespace

bool ParticleSystem::initWithFile(const std::string& plistFile) {
  ReadDefinition* read = readDefinition(plistFile);
  if (!read) return false;
  // The image found for the first system of this file (a full path: no search); a sheet's frame of
  // the image's name goes first.
  const bool asFrame = SpriteFrameCache::instance().findFrame(read->definition.textureFileName) != nullptr;
  Texture* known =
      asFrame || read->textureFile.empty() ? nullptr : TextureCache::instance().addImage(read->textureFile);
  const bool ok = setUp(read->definition, folderOf(plistFile), plistFile, known);
  // An image file found in the cache is kept; an embedded image is keyed by its definition.
  if (ok && !known && !frame_ && texture_ && TextureCache::instance().textureForKey(texture_->key()) == texture_.get())
    read->textureFile = texture_->key();
  return ok;
}

bool ParticleSystem::initWithDefinition(const ParticleDefinition& definition, const std::string& folder) {
  return setUp(definition, folder, "particle definition " + std::to_string(objectId()), nullptr);
}

bool ParticleSystem::setUp(const ParticleDefinition& definition, const std::string& folder, const std::string& name,
                           Texture* texture) {
  def_ = definition;
  def_.maxParticles = std::max(def_.maxParticles, 0);
  particles_.clear();
  particles_.reserve(static_cast<std::size_t>(def_.maxParticles));
  setPosition(def_.sourcePosition);
  texture_ = texture;
  frame_.reset();
  if (!texture && !def_.textureFileName.empty()) {
    if (SpriteFrame* frame = SpriteFrameCache::instance().findFrame(def_.textureFileName); frame && frame->texture()) {
      frame_ = frame;
      texture_ = frame->texture();
    }
  }
  if (!texture_ && (!def_.textureFileName.empty() || !def_.textureImageData.empty()))
    texture_ = loadTexture(def_, folder, name);
  resetSystem();
  return true;
}

void ParticleSystem::setTexture(Texture* texture) {
  texture_ = texture;
  frame_.reset();
}

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

void ParticleSystem::stopSystem() {
  active_ = false;
  elapsed_ = def_.duration;
  emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

float ParticleSystem::spread() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random_); }

Vec2 ParticleSystem::emitterPlace() const {
  switch (positionType_) {
    case PositionType::Free:
      return convertToWorldSpace(Vec2());
    case PositionType::Relative:
      return position();
    case PositionType::Grouped:
      break;
  }
  return {};
}

void ParticleSystem::emit() {
  Particle p;
  p.timeToLive = std::max(0.0f, def_.lifespan + def_.lifespanVar * spread());
  p.position = {def_.sourcePositionVar.x * spread(), def_.sourcePositionVar.y * spread()};
  p.startPosition = emitterPlace();
  const float life = std::max(p.timeToLive, 1e-6f);

  Color4F start{clamp01(def_.startColor.r + def_.startColorVar.r * spread()),
                clamp01(def_.startColor.g + def_.startColorVar.g * spread()),
                clamp01(def_.startColor.b + def_.startColorVar.b * spread()),
                clamp01(def_.startColor.a + def_.startColorVar.a * spread())};
  Color4F end{clamp01(def_.endColor.r + def_.endColorVar.r * spread()),
              clamp01(def_.endColor.g + def_.endColorVar.g * spread()),
              clamp01(def_.endColor.b + def_.endColorVar.b * spread()),
              clamp01(def_.endColor.a + def_.endColorVar.a * spread())};
  p.color = start;
  p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                  (end.a - start.a) / life};

  p.size = std::max(0.0f, def_.startSize + def_.startSizeVar * spread());
  if (def_.endSize != ParticleDefinition::kStartSize) {
    float endSize = std::max(0.0f, def_.endSize + def_.endSizeVar * spread());
    p.deltaSize = (endSize - p.size) / life;
  }
  p.rotation = def_.startSpin + def_.startSpinVar * spread();
  float endSpin = def_.endSpin + def_.endSpinVar * spread();
  p.deltaRotation = (endSpin - p.rotation) / life;

  float angle = (def_.angle + def_.angleVar * spread()) * kRadiansPerDegree;
  if (def_.emitter == ParticleDefinition::Emitter::Gravity) {
    float speed = def_.speed + def_.speedVar * spread();
    p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = def_.radialAccel + def_.radialAccelVar * spread();
    p.tangentialAccel = def_.tangentialAccel + def_.tangentialAccelVar * spread();
    if (def_.rotationIsDir) p.rotation = -std::atan2(p.direction.y, p.direction.x) / kRadiansPerDegree;
  } else {
    p.radius = def_.startRadius + def_.startRadiusVar * spread();
    float endRadius = def_.endRadius + def_.endRadiusVar * spread();
    p.deltaRadius = (endRadius - p.radius) / life;
    p.angle = angle;
    p.degreesPerSecond = (def_.rotatePerSecond + def_.rotatePerSecondVar * spread()) * kRadiansPerDegree;
    p.position = Vec2(std::cos(angle), std::sin(angle)) * p.radius;
  }
  particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
  Ptr<ParticleSystem> keep(this);  // auto-removal releases the tree's reference
  const std::size_t capacity = static_cast<std::size_t>(def_.maxParticles);
  if (active_) {
    float rate = def_.rate();
    if (rate > 0) {
      const float interval = 1.0f / rate;
      // A full system does not bank emissions for later.
      if (particles_.size() < capacity) emitCounter_ += dt;
      while (particles_.size() < capacity && emitCounter_ >= interval) {
        emit();
        emitCounter_ -= interval;
      }
      if (particles_.size() >= capacity) emitCounter_ = std::min(emitCounter_, interval);
    }
    elapsed_ += dt;
    if (def_.duration != ParticleDefinition::kForever && elapsed_ >= def_.duration) stopSystem();
  }

  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // Order does not matter to the drawing: the last particle fills the gap.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (def_.emitter == ParticleDefinition::Emitter::Gravity) {
      Vec2 accel = def_.gravity;
      if (p.radialAccel != 0 || p.tangentialAccel != 0) {
        float len = p.position.length();
        Vec2 radial = len > 0 ? p.position * (1.0f / len) : Vec2();
        Vec2 tangential(-radial.y, radial.x);
        accel = radial * p.radialAccel + tangential * p.tangentialAccel + def_.gravity;
      }
      p.direction += accel * dt;
      p.position += p.direction * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      p.position = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color = {clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
               clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt)};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
  finishIfDone();
}

void ParticleSystem::finishIfDone() {
  if (active_ || !particles_.empty() || !autoRemove_ || !parent()) return;
  unscheduleUpdate();
  removeFromParent(true);
}

Vec2 ParticleSystem::drawPosition(const Particle& particle) const {
  switch (positionType_) {
    case PositionType::Free:
      return convertToNodeSpace(particle.startPosition) + particle.position;
    case PositionType::Relative:
      return particle.startPosition - position() + particle.position;
    case PositionType::Grouped:
      break;
  }
  return particle.position;
}

// Each particle is a square of its size turned by its rotation (degrees, clockwise) at its draw
// position, in this node's space, showing the whole texture or the frame's part of it (a trimmed
// frame's rectangle where it lies in its untrimmed square). In a batch node on another texture the
// batch's whole texture is used; the renderer joins the quads of one texture and blend into one
// draw call.
void ParticleSystem::draw(Renderer& renderer, const Transform& world) {
  if (particles_.empty()) return;
  Texture* tex = texture_.get();
  const SpriteFrame* frame = frame_.get();
  // A batch on another texture draws that one whole; on the frame's page, the frame.
  if (auto* batch = dynamic_cast<ParticleBatchNode*>(parent()); batch && batch->texture() && batch->texture() != tex) {
    tex = batch->texture();
    frame = nullptr;
  }
  if (!tex || tex->glName() == 0) return;
  // The image's place in the particle's square (0..1 each way, y up) and its texture corners.
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
  struct Uv {
    float u, v;
  };
  Uv bl{0, 1}, br{1, 1}, tl{0, 0}, tr{1, 0};
  if (frame && tex->pixelsWide() > 0 && tex->pixelsHigh() > 0) {
    const Rect r = frame->rect();
    const Size original = frame->originalSize();
    if (original.width > 0 && original.height > 0) {
      x0 = ((original.width - r.size.width) * 0.5f + frame->offset().x) / original.width;
      y0 = ((original.height - r.size.height) * 0.5f + frame->offset().y) / original.height;
      x1 = x0 + r.size.width / original.width;
      y1 = y0 + r.size.height / original.height;
    }
    const float tw = static_cast<float>(tex->pixelsWide()), th = static_cast<float>(tex->pixelsHigh());
    const float left = r.origin.x / tw, top = r.origin.y / th;
    const float right = (r.origin.x + (frame->isRotated() ? r.size.height : r.size.width)) / tw;
    const float bottom = (r.origin.y + (frame->isRotated() ? r.size.width : r.size.height)) / th;
    if (frame->isRotated()) {
      // Turned clockwise on the page: the image's top-left corner lies at the region's top-right.
      bl = {left, top}, br = {left, bottom}, tl = {right, top}, tr = {right, bottom};
    } else {
      bl = {left, bottom}, br = {right, bottom}, tl = {left, top}, tr = {right, top};
    }
  }
  // Textures are premultiplied: a source factor of GL_SRC_ALPHA means GL_ONE for them.
  BlendFunc blend = def_.blend;
  if (blend.src == 0x302) blend.src = 1;
  const std::uint8_t opacity = displayedOpacity();
  auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  std::vector<Quad> quads;
  quads.reserve(particles_.size());
  for (const Particle& p : particles_) {
    const Vec2 c = drawPosition(p);
    const float h = p.size * 0.5f;
    const float r = -p.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    // (fx, fy) of the square, 0..1 from its bottom-left corner.
    auto corner = [&](float fx, float fy) {
      const float x = (fx * 2 - 1) * h, y = (fy * 2 - 1) * h;
      return world.apply({c.x + x * cs - y * sn, c.y + x * sn + y * cs});
    };
    const Color4B color{channel(p.color.r), channel(p.color.g), channel(p.color.b),
                        static_cast<std::uint8_t>(channel(p.color.a) * opacity / 255)};
    quads.push_back({{corner(x0, y0), bl.u, bl.v, color},
                     {corner(x1, y0), br.u, br.v, color},
                     {corner(x0, y1), tl.u, tl.v, color},
                     {corner(x1, y1), tr.u, tr.v, color}});
  }
  renderer.drawQuads(tex->glName(), quads.data(), quads.size(), blend);
}

}  // namespace eng
