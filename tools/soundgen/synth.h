// The placeholder sounds: each kind of the manifest's sound lines synthesised from its few
// parameters into mono samples at 44.1 kHz. The same line gives the same samples on every run.
#pragma once

#include <string>
#include <vector>

#include "manifest.h"

namespace soundgen {

inline constexpr int kRate = 44100;

// The samples of a sound, -1..1, exactly its length (SECONDS x 44100, rounded). A music file, or
// an effect with loop=1, is rendered round its length, so that its end runs on into its start.
// Nothing and a reason naming the line when a parameter cannot be used.
bool synthesise(const artgen::SoundDesc& sound, std::vector<float>* samples, std::string* error);

// Whether the sound is made to loop.
bool loops(const artgen::SoundDesc& sound);

}  // namespace soundgen
