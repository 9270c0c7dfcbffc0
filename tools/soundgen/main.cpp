// soundgen: synthesises the placeholder sounds of resources/art/manifest.txt.
//
//   soundgen --manifest FILE --out DIR
//   soundgen --manifest FILE --check DIR
//
// Writes into DIR every sound of the manifest's sound lines (except those marked "keep", real
// recordings) as MP3: constant bit rate, mono, 44.1 kHz, with the LAME tag that lets a decoder
// give back exactly the samples synthesised. The output depends only on the manifest: running
// it again rewrites the same bytes. --check synthesises into a scratch folder and exits 1 naming
// every file of DIR that is missing or differs.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "manifest.h"
#include "mp3_encoder.h"
#include "output_check.h"
#include "sheet_writer.h"
#include "synth.h"

int main(int argc, char** argv) {
  std::string manifestPath, outDir, checkDir;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--manifest") == 0)
      manifestPath = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0)
      outDir = argv[i + 1];
    else if (std::strcmp(argv[i], "--check") == 0)
      checkDir = argv[i + 1];
  }
  if (manifestPath.empty() || outDir.empty() == checkDir.empty()) {
    std::fprintf(stderr, "usage: soundgen --manifest FILE (--out DIR | --check DIR)\n");
    return 2;
  }
  std::filesystem::path scratch;
  if (!checkDir.empty()) {
    scratch = artgen::scratchFolder("soundgen");
    outDir = scratch.string();
  }
  std::string error;
  auto manifest = artgen::loadManifest(manifestPath, &error);
  if (!manifest) {
    std::fprintf(stderr, "soundgen: %s: %s\n", manifestPath.c_str(), error.c_str());
    return 1;
  }
  int written = 0;
  long bytes = 0;
  double seconds = 0;
  for (const artgen::SoundDesc& sound : manifest->sounds) {
    if (sound.keep) continue;
    std::vector<float> samples;
    std::optional<std::string> mp3;
    if (soundgen::synthesise(sound, &samples, &error)) {
      mp3 = soundgen::encodeMp3(samples, soundgen::kRate, soundgen::loops(sound) ? 112 : 80);
      if (!mp3) error = "LAME cannot encode \"" + sound.file + "\"";
    }
    if (!mp3 || !artgen::writeFile(outDir + "/" + sound.file, *mp3, &error)) {
      std::fprintf(stderr, "soundgen: %s\n", error.c_str());
      if (!scratch.empty()) std::filesystem::remove_all(scratch);
      return 1;
    }
    ++written;
    bytes += static_cast<long>(mp3->size());
    seconds += sound.seconds;
  }
  if (!scratch.empty()) {
    const int stale = written > 0 ? artgen::compareTrees(scratch, checkDir, "soundgen") : 0;
    std::filesystem::remove_all(scratch);
    if (stale > 0) {
      std::fprintf(stderr, "soundgen: %d files of %s are not what the manifest makes; run `ninja sounds`\n", stale,
                   checkDir.c_str());
      return 1;
    }
    std::printf("soundgen: %s matches the manifest\n", checkDir.c_str());
    return 0;
  }
  std::printf("soundgen: %d sounds, %.1f s, %ld bytes\n", written, seconds, bytes);
  return 0;
}
