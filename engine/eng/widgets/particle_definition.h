// The parameters of a particle effect, as read from a ".plist" particle definition.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "eng/geometry.h"
#include "eng/sprite.h"  // BlendFunc

namespace eng {

struct PlistValue;

// Times in seconds, angles in degrees (counter-clockwise from the x axis), lengths in design
// points, colours 0..1 with straight alpha. Each "...Var" is the spread: a particle takes the
// value plus the spread times a random number in [-1, 1].
struct ParticleDefinition {
  enum class Emitter { Gravity = 0, Radius = 1 };
  // Duration of an emitter that runs until stopped.
  static constexpr float kForever = -1;
  // End size meaning "the start size".
  static constexpr float kStartSize = -1;
  // Most particles one system may hold (the shipped effects use up to 120).
  static constexpr int kMaxParticles = 10000;

  Emitter emitter = Emitter::Gravity;
  int maxParticles = 0;
  float duration = kForever;
  float emissionRate = 0;  // particles per second; 0: maxParticles / lifespan
  float lifespan = 0, lifespanVar = 0;
  float angle = 0, angleVar = 0;
  Vec2 sourcePosition, sourcePositionVar;
  Color4F startColor, startColorVar{0, 0, 0, 0};
  Color4F endColor, endColorVar{0, 0, 0, 0};
  float startSize = 0, startSizeVar = 0;
  float endSize = kStartSize, endSizeVar = 0;
  float startSpin = 0, startSpinVar = 0;
  float endSpin = 0, endSpinVar = 0;
  // Gravity emitter.
  Vec2 gravity;
  float speed = 0, speedVar = 0;
  float radialAccel = 0, radialAccelVar = 0;
  float tangentialAccel = 0, tangentialAccelVar = 0;
  bool rotationIsDir = false;
  // Radius emitter: particles circle the source, from startRadius to endRadius.
  float startRadius = 0, startRadiusVar = 0;
  float endRadius = 0, endRadiusVar = 0;
  float rotatePerSecond = 0, rotatePerSecondVar = 0;
  BlendFunc blend = BlendFunc::alphaPremultiplied();
  // Image of the particles: a file next to the definition, or the bytes embedded in it.
  std::string textureFileName;
  std::string textureImageData;  // base64 of the (usually gzip-packed) image file

  // Particles per second the emitter makes.
  float rate() const;
  // Reads a definition dictionary; nothing (and a reason in *error) when it is no dictionary or
  // its maxParticles is not between 1 and kMaxParticles. Missing keys, and blend factors that are
  // no factor's value, keep their defaults.
  static std::optional<ParticleDefinition> fromPlist(const PlistValue& root, std::string* error = nullptr);
  // Bytes of an embedded image: base64, then gunzip or zlib-inflate when packed. Nothing (and a
  // reason) on a damaged text or stream.
  static std::optional<std::vector<std::uint8_t>> decodeImageData(const std::string& base64, std::string* error);
};

}  // namespace eng
