// Fuzz entry of the image decoders: one input is one image file, read by its header as the
// texture cache reads it, then decoded (PNG, JPEG, PVR and ".pvr.ccz" by their first bytes). Built
// with libFuzzer under clang; tests/fuzz/corpus_main.cpp runs the committed corpus through it in the
// normal test run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/image/image_decoder.h"
#include "eng/image_info.h"
#include "eng/testkit/test_kit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The log goes to the environment's capture, not to the terminal.
  static std::unique_ptr<eng::testkit::TestEnvironment> env = std::make_unique<eng::testkit::TestEnvironment>();
  const std::vector<std::uint8_t> bytes(data, data + size);
  eng::ImageInfo info;
  std::string why;
  (void)eng::readImageInfo(bytes, &info, &why);
  std::optional<eng::Image> image = eng::decodeImage(bytes, "fuzz");
  if (image) {
    // A decoded picture holds its pixels whole, within the cap.
    if (image->width <= 0 || image->height <= 0 ||
        image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4 ||
        image->pixels.size() > eng::kMaxImagePixels * 4)
      __builtin_trap();
  }
  env->clearLog();
  return 0;
}
