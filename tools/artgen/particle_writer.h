// Particle definitions: an emitter dictionary as an XML property list and a soft round particle
// image next to it.
#pragma once

#include <string>

#include "manifest.h"

namespace artgen {

// Name of the particle image written next to every definition.
inline constexpr const char* kParticleImage = "particle_dot.png";

// Writes the definition under outDir, and its particle image when that folder has none yet;
// false with a reason.
bool writeParticle(const ParticleDesc& particle, const std::string& outDir, std::string* error);

}  // namespace artgen
