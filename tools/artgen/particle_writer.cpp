/*
 * Turns a particle description into an XML property list and the dot image that list names. The
 * description's kind picks a preset of motion and sizes, its colour fills the colour keys, and
 * both meet in one map that is written out key by key. The list goes first; the image follows only
 * when its folder has none, so definitions in one folder share it.
 */
#include "particle_writer.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "picture.h"
#include "sheet_writer.h"

namespace artgen {

namespace {

// Filled by position in lookOf, so the order of the fields must match the values there; two
// swapped floats would still compile.
struct Look {
  int maxParticles;
  float duration, lifespan, lifespanVar, angle, angleVar, speed, speedVar, gravityX, gravityY;
  float startSize, startSizeVar, endSize, posVarX, posVarY, endAlpha;
};

Look lookOf(ParticleKind kind) {
  switch (kind) {
    case ParticleKind::Burst:
      return {60, 0.2f, 0.6f, 0.2f, 90, 180, 220, 60, 0, -300, 28, 8, 4, 10, 10, 0};
    case ParticleKind::Spark:
      return {30, 0.15f, 0.4f, 0.1f, 90, 180, 160, 40, 0, -200, 16, 4, 2, 6, 6, 0};
    // The start spreads 480 along y but only 40 along x, with the heading within 10 of 180: a
    // broad front moving one way.
    case ParticleKind::Drift:
      return {120, -1, 4.0f, 1.0f, 180, 10, 120, 30, -20, -10, 10, 4, 6, 40, 480, 0};
  }
  return {};
}

// Stream formatting keeps six significant digits and no trailing zeros: 128 / 255 becomes
// 0.501961, 4.0 becomes 4.
std::string number(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

bool writeParticle(const ParticleDesc& p, const std::string& outDir, std::string* error) {
  const Look l = lookOf(p.kind);
  // The map sorts by key, so the order here does not reach the file. Channels are scaled from
  // 0..255 to 0..1; endAlpha is on that scale already.
  std::map<std::string, float> keys = {{"emitterType", 0},
                                       {"maxParticles", static_cast<float>(l.maxParticles)},
                                       {"duration", l.duration},
                                       {"particleLifespan", l.lifespan},
                                       {"particleLifespanVariance", l.lifespanVar},
                                       {"angle", l.angle},
                                       {"angleVariance", l.angleVar},
                                       {"speed", l.speed},
                                       {"speedVariance", l.speedVar},
                                       {"gravityx", l.gravityX},
                                       {"gravityy", l.gravityY},
                                       {"startParticleSize", l.startSize},
                                       {"startParticleSizeVariance", l.startSizeVar},
                                       {"finishParticleSize", l.endSize},
                                       {"finishParticleSizeVariance", 0},
                                       {"sourcePositionx", 0},
                                       {"sourcePositiony", 0},
                                       {"sourcePositionVariancex", l.posVarX},
                                       {"sourcePositionVariancey", l.posVarY},
                                       {"startColorRed", p.colour.r / 255.0f},
                                       {"startColorGreen", p.colour.g / 255.0f},
                                       {"startColorBlue", p.colour.b / 255.0f},
                                       {"startColorAlpha", p.colour.a / 255.0f},
                                       {"startColorVarianceRed", 0.1f},
                                       {"startColorVarianceGreen", 0.1f},
                                       {"startColorVarianceBlue", 0.1f},
                                       {"startColorVarianceAlpha", 0},
                                       {"finishColorRed", p.colour.r / 255.0f},
                                       {"finishColorGreen", p.colour.g / 255.0f},
                                       {"finishColorBlue", p.colour.b / 255.0f},
                                       {"finishColorAlpha", l.endAlpha},
                                       {"rotationStart", 0},
                                       {"rotationEnd", 0},
                                       {"radialAcceleration", 0},
                                       {"tangentialAcceleration", 0},
                                       {"blendFuncSource", 770},
                                       {"blendFuncDestination", 771}};
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, value] : keys) {
    // A maxParticles of 60 becomes an integer and a lifespan of 0.6 a real; the duration stays a
    // real even when whole, as with -1.
    bool whole = std::floor(value) == value && key != "duration";
    s += "  <key>" + key + "</key>" +
         (whole ? "<integer>" + number(value) + "</integer>\n" : "<real>" + number(value) + "</real>\n");
  }
  s += std::string("  <key>textureFileName</key><string>") + kParticleImage + "</string>\n</dict>\n</plist>\n";
  // If the image fails later, this definition stays on disk.
  if (!writeFile(outDir + "/" + p.plist, s, error)) return false;

  // Keeps the slash: fx/a.plist gives fx/. With no slash, npos + 1 wraps to 0 and the folder is
  // empty, which puts the image directly in outDir.
  const std::string folder = p.plist.substr(0, p.plist.find_last_of('/') + 1);
  const std::string image = outDir + "/" + folder + kParticleImage;
  // An existing image is kept as it is, so a change to the drawing below shows only after the old
  // file is removed.
  if (std::filesystem::exists(image)) return true;
  // A white disc fading to its edge; the emitter tints it.
  constexpr int kSide = 32;
  Picture dot(kSide, kSide);
  glow(dot.cr(), kSide / 2.0, kSide / 2.0, kSide / 2.0, Rgba{255, 255, 255, 255});
  auto png = pngBytes(dot.image());
  if (!png) {
    *error = "cannot encode the particle image";
    return false;
  }
  return writeFile(image, *png, error);
}

}  // namespace artgen
