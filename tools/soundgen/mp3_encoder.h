// MP3 files with LAME: constant bit rate, mono, with the LAME tag that tells a decoder the
// encoder's delay and padding, so that it gives back exactly the samples encoded.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace soundgen {

// The MP3 bytes of mono samples at `rate`, at `kbps`; nothing when LAME refuses.
std::optional<std::string> encodeMp3(const std::vector<float>& samples, int rate, int kbps);

}  // namespace soundgen
